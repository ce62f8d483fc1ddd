// A record's pages and forms by keyboard and screen reader in the real window: where the focus
// goes when a page opens from a link, when a note is edited in place, when a tag or a file is
// removed, when a form is saved with a required field empty, and what the engine tells assistive
// technology of the editors and the chips.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, ok } from "./records.js";
import {
  cardOf,
  closeForm,
  exposed,
  focusByText,
  focused,
  focusIsIn,
  focusRing,
  focusedLabelInView,
  goTo,
  listItemOf,
  openAddFormByKeys,
  press,
  typeKeys,
  waitForHeading,
  waitForHeadingFocused,
  waitForNoText,
  waitForText,
} from "./ui.js";
import { Key } from "./webdriver.js";

const TAG_FIELD = "Rechercher ou créer un tag…";

describe("a record's pages by keyboard and screen reader", () => {
  let app;
  let marie;
  let pierre;
  let sorbonne;
  let action;
  before(async () => {
    app = await launchApp();
    sorbonne = await create(app, "company", { name: "Sorbonne" });
    marie = await create(app, "person", { firstName: "Marie", lastName: "Curie", currentCompanyId: sorbonne.id, circleOfRelation: 1 });
    pierre = await create(app, "person", { firstName: "Pierre", lastName: "Curie", directManagerId: marie.id });
    action = await create(app, "action", { title: "Revue du contrat", preparation: "<p>Ordre du jour</p>" });
    const tags = [];
    for (const name of ["ami", "client", "prospect"]) tags.push(await ok(app, "create_tag", { input: { name, color: null } }));
    await ok(app, "set_person_tags", { personId: marie.id, tagIds: tags.map((tag) => tag.id) });
    for (const name of ["a.pdf", "b.pdf", "c.pdf"]) {
      const source = path.join(app.folders.root, name);
      fs.writeFileSync(source, name);
      await ok(app, "add_attachment", { entityType: "action", entityId: action.id, sourcePath: source });
    }
    await app.session.refresh(); // the records were made behind the page's back
    await app.waitForApp();
  });
  after(() => closeApp(app));

  test("the start leaves the focus where it is, on no page's heading", async () => {
    await waitForHeading(app, "Tableau de bord");
    assert.equal(await app.session.execute("return document.activeElement === document.body"), true);
  });

  // Each case goes to `from`, gives the focus to a control as Tab would, presses Enter on it, and
  // the page opened names its heading.
  const openings = [
    ["a record's name in a list", "/people", () => focusByText(app, "Pierre Curie", { selector: "main a" }), "Pierre Curie"],
    ["a link on a record's page", () => `/people/${marie.id}`, () => focusByText(app, "Sorbonne", { selector: "main a" }), "Sorbonne"],
    ["a link to a record of the same kind", () => `/people/${pierre.id}`, () => focusByText(app, "Marie Curie", { selector: "main a" }), "Marie Curie"],
    ["a circle's tile on the dashboard", "/", () => focusByText(app, "Cercle 1", { selector: "main button", firstLine: true }), "Personnes"],
    ["“Retour” on a record's page", () => `/people/${marie.id}`, () => focusByText(app, "Retour", { selector: "main button" }), "Personnes"],
  ];
  for (const [what, from, focusControl, heading] of openings) {
    test(`a page opened from ${what} gives the focus to its heading`, async () => {
      if (what.startsWith("“Retour”")) await goTo(app, "/people"); // the page "Retour" goes back to
      await goTo(app, typeof from === "function" ? from() : from);
      await focusControl();
      await press(app, Key.ENTER);
      await waitForHeadingFocused(app, heading);
      assert.deepEqual(await exposed(app, ":focus"), { role: "heading", name: heading });
    });
  }

  test("a search hit chosen by keyboard, from a page or over a form, gives the focus to the record's heading", async () => {
    for (const overForm of [false, true]) {
      if (overForm) await openAddFormByKeys(app, "/people", "Ajouter Personne");
      else await goTo(app, "/projects");
      await press(app, Key.CONTROL, "k");
      await typeKeys(app, "Sorbo");
      await focusByText(app, "Sorbonne", { selector: "button", firstLine: true });
      await press(app, Key.ENTER);
      await waitForHeadingFocused(app, "Sorbonne");
      assert.deepEqual(await exposed(app, ":focus"), { role: "heading", name: "Sorbonne" });
    }
  });

  test("a page opened from the menu leaves the focus on the menu's link", async () => {
    await goTo(app, "/");
    await focusByText(app, "Entreprises", { selector: "aside a" });
    await press(app, Key.ENTER);
    await waitForHeading(app, "Entreprises");
    assert.deepEqual(await focused(app), { role: "a", name: "Entreprises", active: null, inDialog: false });
  });

  test("a note edited in place takes the focus into its editor, named by its card, and gives it back to its “Modifier”", async () => {
    await goTo(app, `/actions/${action.id}`);
    await waitForText(app, "Ordre du jour");
    for (const [card, end] of [
      ["Préparation", "Annuler"],
      ["Conclusion", "Enregistrer"],
    ]) {
      await focusByText(app, "Modifier", { within: cardOf(card) });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return document.activeElement?.classList.contains("tiptap")`, {
        message: `the focus in the ${card} editor`,
      });
      assert.deepEqual(await exposed(app, ":focus"), { role: "textbox", name: card });
      await typeKeys(app, "Relancer");
      await focusByText(app, end, { within: cardOf(card) });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !${cardOf(card)}.querySelector(".tiptap")`, { message: `the ${card} editor closed` });
      assert.deepEqual(await focused(app), { role: "button", name: `Modifier ${card}`, active: null, inDialog: false });
      assert.equal(await focusIsIn(app, cardOf(card)), true, `the focus on the ${card} card's “Modifier”`);
    }
    await waitForText(app, "Relancer", { within: "main" }); // the conclusion was saved
  });

  test("the action form's editors are named by their labels", async () => {
    await goTo(app, `/actions/${action.id}`);
    await focusByText(app, "Modifier", { within: "document.querySelector('main')" }); // the page's own, first
    await press(app, Key.ENTER);
    try {
      await app.session.waitFor(`return document.querySelectorAll('[role="dialog"] .tiptap').length === 2`, {
        message: "the form's two editors",
      });
      assert.deepEqual(await exposed(app, '[role="dialog"] .tiptap', 0), { role: "textbox", name: "Préparation" });
      assert.deepEqual(await exposed(app, '[role="dialog"] .tiptap', 1), { role: "textbox", name: "Conclusion" });
    } finally {
      await closeForm(app);
    }
  });

  test("a file deleted by keyboard hands the focus to the next file, else the one before, else “Ajouter un fichier”", async () => {
    await goTo(app, `/actions/${action.id}`);
    await waitForText(app, "c.pdf");
    const files = await app.session.execute(
      `return [...document.querySelectorAll("li")].map((item) => item.innerText).filter((text) => text.includes(".pdf")).map((text) => text.split("\\n")[0].trim())`,
    );
    assert.deepEqual([...files].sort(), ["a.pdf", "b.pdf", "c.pdf"]);
    const [first, middle, last] = files;
    for (const [removed, focus] of [
      [middle, last],
      [last, first],
    ]) {
      await focusByText(app, "Supprimer", { within: listItemOf(removed) });
      await press(app, Key.ENTER);
      await waitForNoText(app, removed);
      assert.deepEqual(await focused(app), { role: "button", name: `Ouvrir ${focus}`, active: null, inDialog: false });
      assert.equal(await focusIsIn(app, listItemOf(focus)), true, `the focus on ${focus} after ${removed}`);
    }
    await focusByText(app, "Supprimer", { within: listItemOf(first) });
    await press(app, Key.ENTER);
    await waitForText(app, "Aucune pièce jointe");
    assert.deepEqual(await focused(app), { role: "button", name: "Ajouter un fichier", active: null, inDialog: false });
  });

  test("a tag's chip is named “Retirer <tag>”, and removing it by keyboard hands the focus to the next chip, else the one before, else the tag field", async () => {
    await goTo(app, `/people/${marie.id}`);
    await waitForText(app, "prospect");
    const chips = `${cardOf("Tags")}.querySelectorAll("button")`;
    const names = await app.session.execute(`return [...${chips}].map((button) => button.getAttribute("aria-label"))`);
    assert.deepEqual(names, ["Retirer ami", "Retirer client", "Retirer prospect"]);
    assert.deepEqual(await exposed(app, 'main button[aria-label="Retirer ami"]'), { role: "button", name: "Retirer ami" });

    for (const [removed, next] of [
      ["client", "Retirer prospect"],
      ["prospect", "Retirer ami"],
      ["ami", TAG_FIELD],
    ]) {
      await focusByText(app, `Retirer ${removed}`, { within: cardOf("Tags") });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return ![...${chips}].some((button) => button.getAttribute("aria-label") === "Retirer ${removed}")`, {
        message: `the chip ${removed} removed`,
      });
      assert.equal((await exposed(app, ":focus")).name, next, `after ${removed}`);
      // A ring of the chip's text colour: the engine's own is lost on a tag's colour.
      if (next !== TAG_FIELD) assert.deepEqual(await focusRing(app), { color: "255 255 255 255", width: 2 }, `${next}'s ring`);
    }
    assert.deepEqual(await ok(app, "get_person_tags", { personId: marie.id }), []);
  });

  test("saving a form with a required field empty shows that field with its label below the dialog's header", async () => {
    await openAddFormByKeys(app, "/people", "Ajouter Personne");
    // Down to the form's end, where its save button is.
    await app.session.execute(`document.querySelector('[role="dialog"] .overflow-y-auto').scrollTop = 1e6`);
    await focusByText(app, "Enregistrer", { within: `document.querySelector('[role="dialog"]')` });
    // Where the form's body stands when the invalid field takes the focus.
    await app.session.execute(
      `const body = document.querySelector('[role="dialog"] .overflow-y-auto');
       document.addEventListener("focusin", () => { window.scrollAtFocus = body.scrollTop; }, { once: true });`,
    );
    await press(app, Key.ENTER);
    try {
      await app.session.waitFor(`return document.activeElement?.tagName === "INPUT"`, { message: "the first invalid field focused" });
      assert.deepEqual(await focusedLabelInView(app), { label: "Prénom *", inView: true });
      // The engine hides the message it shows beside the field on any scroll after the focus.
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(
        await app.session.execute(`return document.querySelector('[role="dialog"] .overflow-y-auto').scrollTop - window.scrollAtFocus`),
        0,
        "the form's body scrolled after the field took the focus",
      );
    } finally {
      await closeForm(app);
    }
  });
});
