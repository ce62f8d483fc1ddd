// One tour of the program by keyboard alone, in French and in English: a record opened from its
// list, a tag added and removed, a note edited in place, a file removed, an action's status
// changed on the board, the calendar moved one period, a record deleted through the confirmation,
// the guide read to its end and an update check. After every step the focus is on a named control
// of the page, where the user can go on from, never on the body.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp } from "./harness.js";
import { create, ok } from "./records.js";
import {
  DIALOG,
  assertFocusNamedInPage,
  cardOf,
  exposed,
  focusByText,
  focusField,
  focusIsIn,
  focusRing,
  listItemOf,
  press,
  pressButton,
  setWindowSize,
  switchLanguage,
  typeKeys,
  waitForHeading,
  waitForHeadingFocused,
  waitForNoDialog,
  waitForNoText,
  waitForText,
} from "./ui.js";
import { launchAppWithUnreachableFeed } from "./updateFeed.js";
import { Key } from "./webdriver.js";

const ACTION = "Revue du contrat";

// The system's texts the tour reads, per language; `switchTo` is the language's button on the
// settings page and the settings' heading in it (French is the start).
const LANGUAGES = [
  {
    language: "French",
    switchTo: null,
    people: "Personnes",
    actions: "Actions",
    calendar: "Calendrier",
    settings: "Paramètres",
    edit: "Modifier",
    save: "Enregistrer",
    delete: "Supprimer",
    confirm: "Confirmer",
    remove: "Retirer",
    open: "Ouvrir",
    tagField: "Rechercher ou créer un tag…",
    preparation: "Préparation",
    status: "Statut",
    board: "Kanban",
    nextPeriod: "Période suivante",
    checkUpdates: "Vérifier les mises à jour",
    checkFailed: "Impossible de vérifier les mises à jour : ",
    guide: "Guide utilisateur",
    guideEnd: "Raccourcis clavier",
  },
  {
    language: "English",
    switchTo: ["English", "Settings"],
    people: "People",
    actions: "Actions",
    calendar: "Calendar",
    settings: "Settings",
    edit: "Edit",
    save: "Save",
    delete: "Delete",
    confirm: "Confirm",
    remove: "Remove",
    open: "Open",
    tagField: "Search or create a tag…",
    preparation: "Preparation",
    status: "Status",
    board: "Kanban",
    nextPeriod: "Next period",
    checkUpdates: "Check for updates",
    checkFailed: "Could not check for updates: ",
    guide: "User Guide",
    guideEnd: "Keyboard Shortcuts",
  },
];

for (const t of LANGUAGES) {
  describe(`a keyboard tour in ${t.language}`, () => {
    let app;
    let marie;
    let action;
    before(async () => {
      app = await launchAppWithUnreachableFeed();
      marie = await create(app, "person", { firstName: "Marie", lastName: "Curie" });
      await create(app, "person", { firstName: "Pierre", lastName: "Curie" });
      await create(app, "person", { firstName: "Paul", lastName: "Langevin" });
      action = await create(app, "action", { title: ACTION, preparation: "<p>Ordre du jour</p>", toPersonIds: [marie.id] });
      for (const name of ["a.pdf", "b.pdf"]) {
        const source = path.join(app.folders.root, name);
        fs.writeFileSync(source, name);
        await ok(app, "add_attachment", { entityType: "action", entityId: action.id, sourcePath: source });
      }
      await app.session.refresh(); // the records were made behind the page's back
      await app.waitForApp();
      if (t.switchTo) await switchLanguage(app, ...t.switchTo);
    });
    after(() => closeApp(app));

    // Opens a page from the sidebar's menu by Enter on its link, which keeps the focus.
    const openFromMenu = async (name) => {
      await focusByText(app, name, { selector: "aside a" });
      await press(app, Key.ENTER);
      await waitForHeading(app, name);
      assert.deepEqual(await assertFocusNamedInPage(app, `the menu's ${name}`), { role: "link", name });
    };

    test("opens a record from its list", async () => {
      await openFromMenu(t.people);
      await focusByText(app, "Marie Curie", { selector: "main a" });
      await press(app, Key.ENTER);
      await waitForHeadingFocused(app, "Marie Curie");
      assert.deepEqual(await assertFocusNamedInPage(app, "the record opened"), { role: "heading", name: "Marie Curie" });
    });

    test("adds a tag by typing its name and removes it by its chip", async () => {
      await focusByText(app, t.tagField, { selector: "input" });
      await typeKeys(app, "vip");
      await press(app, Key.ENTER);
      const chip = `${t.remove} vip`;
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(`main button[aria-label="${chip}"]`)})`, {
        message: "the new tag's chip",
      });
      assert.deepEqual(await assertFocusNamedInPage(app, "the tag added"), { role: "textbox", name: t.tagField });

      await focusByText(app, chip, { within: cardOf("Tags") });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !document.querySelector(${JSON.stringify(`main button[aria-label="${chip}"]`)})`, {
        message: "the chip removed",
      });
      assert.deepEqual(await assertFocusNamedInPage(app, "the tag removed"), { role: "textbox", name: t.tagField });
      assert.deepEqual(await ok(app, "get_person_tags", { personId: marie.id }), []);
    });

    test("follows a link to an action and edits its note in place", async () => {
      await focusByText(app, ACTION, { selector: "main a" });
      await press(app, Key.ENTER);
      await waitForHeadingFocused(app, ACTION);
      await assertFocusNamedInPage(app, "the action opened");

      await focusByText(app, t.edit, { within: cardOf(t.preparation) });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return document.activeElement?.classList.contains("tiptap")`, { message: "the editor focused" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the note's editor"), { role: "textbox", name: t.preparation });
      await press(app, Key.END);
      await typeKeys(app, " relu");
      await focusByText(app, t.save, { within: cardOf(t.preparation) });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !${cardOf(t.preparation)}.querySelector(".tiptap")`, { message: "the editor closed" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the note saved"), { role: "button", name: `${t.edit} ${t.preparation}` });
      assert.equal(await focusIsIn(app, cardOf(t.preparation)), true);
      await waitForText(app, "Ordre du jour relu", { within: "main" });
    });

    test("removes a file", async () => {
      await focusByText(app, t.delete, { within: listItemOf("a.pdf") });
      await press(app, Key.ENTER);
      await waitForNoText(app, "a.pdf", { within: "main" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the file removed"), { role: "button", name: `${t.open} b.pdf` });
      assert.equal(await focusIsIn(app, listItemOf("b.pdf")), true);
    });

    test("changes an action's status on the board through its form", async () => {
      await openFromMenu(t.actions);
      await focusByText(app, t.board, { selector: "main button" });
      await press(app, Key.ENTER);
      const card = (status) => `section[data-status="${status}"] [data-action-id="${action.id}"]`;
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(card("to do"))})`, { message: "the card" });
      assert.equal((await assertFocusNamedInPage(app, "the board shown")).name, t.board);

      await focusByText(app, ACTION, { selector: "main a" });
      await press(app, Key.TAB);
      assert.deepEqual(await assertFocusNamedInPage(app, "the card's edit"), { role: "button", name: `${t.edit} ${ACTION}` });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form" });
      await focusField(app, t.status);
      await press(app, Key.ARROW_DOWN);
      assert.equal(await app.session.execute("return document.activeElement.value"), "in progress");
      await focusByText(app, t.save, { within: `document.querySelector(${JSON.stringify(DIALOG)})` });
      await press(app, Key.ENTER);
      await waitForNoDialog(app);
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(card("in progress"))})`, {
        message: "the card in its new column",
      });
      // The card is drawn anew in its new column: the focus follows it there, to its edit button.
      assert.deepEqual(await assertFocusNamedInPage(app, "the status changed"), { role: "button", name: `${t.edit} ${ACTION}` });
      assert.equal(await focusIsIn(app, `document.querySelector(${JSON.stringify(card("in progress"))})`), true);
    });

    test("moves the calendar one period", async () => {
      await openFromMenu(t.calendar);
      const period = () => app.session.execute(`return document.querySelector("main [aria-live]")?.innerText.trim()`);
      const before = await period();
      await focusByText(app, t.nextPeriod, { selector: "main button" });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return document.querySelector("main [aria-live]")?.innerText.trim() !== ${JSON.stringify(before)}`, {
        message: "the next period",
      });
      assert.deepEqual(await assertFocusNamedInPage(app, "the period moved"), { role: "button", name: t.nextPeriod });
    });

    test("deletes a record through the confirmation", async () => {
      await openFromMenu(t.people);
      await focusByText(app, `${t.delete} Pierre Curie`, { selector: "main button" });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the confirmation" });
      assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: t.confirm });
      await press(app, Key.ENTER);
      await waitForNoDialog(app);
      await waitForNoText(app, "Pierre Curie", { within: "main" });
      const { role, name } = await assertFocusNamedInPage(app, "the record deleted");
      assert.equal(role, "link");
      assert.ok(["Marie Curie", "Paul Langevin"].includes(name), `the focus on a listed record's name, not ${name}`);
    });

    test("reads the guide to its end by keys, in a small window", async () => {
      await setWindowSize(app, 1024, 640);
      try {
        await openFromMenu(t.guide);
        // The page area comes after the menu's links, and scrolls by the keys once it has the focus.
        for (let stops = 0; (await exposed(app, ":focus")).role !== "main"; stops += 1) {
          assert.ok(stops < 5, "the page area is a Tab stop right after the menu");
          await press(app, Key.TAB);
        }
        assert.deepEqual(await assertFocusNamedInPage(app, "the page area"), { role: "main", name: t.guide });
        assert.notEqual(await focusRing(app), null, "the page area shows its focus");
        const endInView = () =>
          app.session.execute(
            `const end = [...document.querySelectorAll("main h2")].find((heading) => heading.innerText.trim() === arguments[0]);
             const shown = document.querySelector("main").getBoundingClientRect();
             const card = end.closest("section").getBoundingClientRect();
             return card.top >= shown.top && card.bottom <= shown.bottom;`,
            t.guideEnd,
          );
        assert.equal(await endInView(), false, `“${t.guideEnd}” lies below the window at first`);
        for (let presses = 0; !(await endInView()); presses += 1) {
          assert.ok(presses < 10, `Page Down brings “${t.guideEnd}” into view`);
          await press(app, Key.PAGE_DOWN);
        }
        await press(app, Key.HOME);
        await app.session.waitFor(`return document.querySelector("main").scrollTop === 0`, { message: "Home back at the top" });
        await press(app, Key.END);
        await app.session.waitFor(
          `const main = document.querySelector("main"); return main.scrollTop + main.clientHeight >= main.scrollHeight - 1`,
          { message: "End at the bottom" },
        );
        assert.equal(await endInView(), true);
      } finally {
        await setWindowSize(app, 1280, 800);
      }
    });

    test("runs an update check", async () => {
      await openFromMenu(t.settings);
      await pressButton(app, t.checkUpdates, "main");
      await waitForText(app, t.checkFailed, { within: "main" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the update checked"), { role: "button", name: t.checkUpdates });
    });
  });
}
