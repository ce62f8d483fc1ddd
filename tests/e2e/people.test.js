import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp, restartApp } from "./harness.js";
import { create, ok } from "./records.js";
import {
  DIALOG,
  chooseOption,
  clickText,
  exportCsvTo,
  fillField,
  goTo,
  openAddForm,
  optionTexts,
  pressText,
  saveForm,
  tableRows,
  waitForNoText,
  waitForText,
} from "./ui.js";
import { Key } from "./webdriver.js";

const TAG_FIELD = "Rechercher ou créer un tag…";

const personNamed = async (app, first, last) =>
  (await ok(app, "list_persons")).find((person) => person.firstName === first && person.lastName === last);

// The row of the people table whose first cell is `name`.
const rowOf = async (app, name) => (await tableRows(app)).find((cells) => cells[0] === name);

// What a relation row of the detail page shows under its label.
const relationShown = (app, label) =>
  app.session.execute(
    `const label = [...document.querySelectorAll("div")].find((element) => element.innerText.trim() === arguments[0]
       && element.nextElementSibling);
     return label ? label.nextElementSibling.innerText.trim() : null;`,
    label,
  );

// The chips in the tag picker of a detail page.
const chips = (app) =>
  app.session.execute(
    `const field = document.querySelector('input[aria-label="${TAG_FIELD}"]');
     return [...field.parentElement.querySelectorAll(":scope > span")].map((chip) => chip.innerText.trim());`,
  );

const waitForTagPicker = (app) =>
  app.session.waitFor(`return !!document.querySelector('input[aria-label="${TAG_FIELD}"]')`, { message: "the tag picker" });

describe("the people pages in the real window", () => {
  let app;
  before(async () => {
    app = await launchApp();
    await create(app, "company", { name: "Institut du Radium" });
    // Made before any page has read the persons, so the lists show her.
    await create(app, "person", { firstName: "Ada", lastName: "Lovelace" });
  });
  after(() => closeApp(app));

  test("a person created in the form shows in the list and on her page", async () => {
    await goTo(app, "/people");
    await openAddForm(app, "Ajouter Personne");
    await fillField(app, "Prénom", "Marie");
    await fillField(app, "Nom", "Curie");
    await fillField(app, "Autres emails (Un par ligne)", "marie@radium.fr\n\n  m.curie@sorbonne.fr ");
    await chooseOption(app, "Entreprise actuelle", "Institut du Radium");
    await chooseOption(app, "Cercle de relation", "2");
    await saveForm(app);

    await waitForText(app, "Marie Curie", { within: "table" });
    assert.deepEqual((await rowOf(app, "Marie Curie")).slice(0, 5), ["Marie Curie", "—", "—", "Institut du Radium", "2"]);

    await clickText(app, "Marie Curie", "table a");
    await waitForText(app, "m.curie@sorbonne.fr");
    const emails = await app.session.execute(`return [...document.querySelectorAll("li")].map((item) => item.innerText.trim())`);
    assert.deepEqual(emails.filter((text) => text.includes("@")), ["marie@radium.fr", "m.curie@sorbonne.fr"]);
    const company = await app.session.execute(
      `const link = [...document.querySelectorAll("a")].find((a) => a.innerText.trim() === "Institut du Radium");
       return link ? link.getAttribute("href") : null;`,
    );
    const stored = await ok(app, "list_companies");
    assert.equal(company, `/company/${stored[0].id}`);
    const info = await app.session.execute(
      `return [...document.querySelectorAll("section div")].filter((row) => row.children.length === 2)
         .map((row) => [row.children[0].innerText.trim(), row.children[1].innerText.trim()]);`,
    );
    assert.deepEqual(
      info.filter(([label]) => ["Département", "Fonction", "Cercle de relation", "Date d'anniversaire"].includes(label)),
      [
        ["Département", "—"],
        ["Fonction", "—"],
        ["Cercle de relation", "2"],
        ["Date d'anniversaire", "—"],
      ],
    );
  });

  test("relations show both ways, the form never offers the person herself, and a deleted person leaves “—”", async () => {
    const marie = await personNamed(app, "Marie", "Curie");
    await goTo(app, "/people");
    await clickText(app, "Ajouter");
    await fillField(app, "Prénom", "Pierre");
    await fillField(app, "Nom", "Curie");
    await chooseOption(app, "Manager direct", "Marie Curie");
    await chooseOption(app, "Source primaire", "Marie Curie");
    await saveForm(app);
    await waitForText(app, "Pierre Curie", { within: "table" });

    await goTo(app, `/people/${marie.id}`);
    await waitForText(app, "Personnes managées");
    await app.session.waitFor(`return document.body.innerText.includes("Pierre Curie")`);
    assert.equal(await relationShown(app, "Personnes managées"), "Pierre Curie");
    assert.equal(await relationShown(app, "Source primaire pour"), "Pierre Curie");

    await clickText(app, "Modifier");
    await waitForText(app, "Modifier — Marie Curie", { within: DIALOG });
    for (const label of ["Manager direct", "Source primaire"]) {
      assert.deepEqual(await optionTexts(app, label), ["—", "Pierre Curie", "Ada Lovelace"], label);
    }
    await clickText(app, "Annuler");

    const pierre = await personNamed(app, "Pierre", "Curie");
    await goTo(app, `/people/${pierre.id}`);
    await waitForText(app, "Marie Curie");
    await clickText(app, "Supprimer");
    await clickText(app, "Confirmer");
    await app.session.waitFor(`return location.pathname === "/people"`, { message: "the return to the list" });
    await waitForNoText(app, "Pierre Curie", { within: "table" });

    await goTo(app, `/people/${marie.id}`);
    await waitForText(app, "Personnes managées");
    assert.equal(await relationShown(app, "Personnes managées"), "—");
    assert.equal(await relationShown(app, "Source primaire pour"), "—");
  });

  test("a tag created from the picker shows as a chip, in the list and its filter; quick picks all stay", async () => {
    const marie = await personNamed(app, "Marie", "Curie");
    await goTo(app, `/people/${marie.id}`);
    await waitForTagPicker(app);
    await fillField(app, TAG_FIELD, "Client");
    await pressText(app, "Créer “Client”");
    await app.session.waitFor(
      `const field = document.querySelector('input[aria-label="${TAG_FIELD}"]');
       return field.parentElement.innerText.includes("Client");`,
      { message: "the Client chip" },
    );
    assert.deepEqual(await chips(app), ["Client"]);

    await goTo(app, "/people");
    await app.session.waitFor(`return document.querySelector("table")?.innerText.includes("Client")`);
    assert.equal((await rowOf(app, "Marie Curie"))[5], "Client");
    await chooseOption(app, "Tags", "Client");
    await app.session.waitFor(`return document.querySelectorAll("tbody tr").length === 1`);
    assert.deepEqual((await tableRows(app)).map((cells) => cells[0]), ["Marie Curie"]);
    await fillField(app, "Tags", "");

    // Two picks in one go, before any answer or refetch can come back.
    await ok(app, "create_tag", { input: { name: "Chercheuse", color: null } });
    await ok(app, "create_tag", { input: { name: "Nobel", color: null } });
    await goTo(app, `/people/${marie.id}`);
    await app.session.refresh(); // the tags were made behind the page's back
    await app.waitForApp();
    await waitForTagPicker(app);
    await app.session.execute(`document.querySelector('input[aria-label="${TAG_FIELD}"]').focus()`);
    await app.session.waitFor(`return [...document.querySelectorAll("button")].some((b) => b.innerText.trim() === "Nobel")`);
    await app.session.execute(
      `for (const name of ["Chercheuse", "Nobel"]) {
         const row = [...document.querySelectorAll("button")].find((b) => b.innerText.trim() === name);
         row.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, cancelable: true, button: 0 }));
       }`,
    );
    for (let waited = 0; waited < 100; waited++) {
      if ((await ok(app, "get_person_tags", { personId: marie.id })).length === 3) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await app.session.refresh();
    await app.waitForApp();
    await waitForTagPicker(app);
    await app.session.waitFor(`return document.body.innerText.includes("Nobel")`);
    assert.deepEqual(await chips(app), ["Chercheuse", "Client", "Nobel"]);
  });

  test("Ctrl+N adds on the list page only, and the export writes the chosen file", async () => {
    const marie = await personNamed(app, "Marie", "Curie");
    await goTo(app, `/people/${marie.id}`);
    await waitForText(app, "Personnes managées");
    await app.session.execute("document.activeElement?.blur()");
    await app.session.press(Key.CONTROL, "n");
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await app.session.execute(`return document.querySelector('${DIALOG}')`), null);

    await goTo(app, "/people");
    await waitForText(app, "Marie Curie", { within: "table" });
    await app.session.execute("document.activeElement?.blur()");
    await app.session.press(Key.CONTROL, "n");
    await waitForText(app, "Ajouter Personne", { within: DIALOG });
    await clickText(app, "Annuler");

    const file = path.join(app.folders.root, "exported people.csv");
    const [header, ...rows] = (await exportCsvTo(app, file)).trimEnd().split("\n");
    assert.equal(
      header,
      "id,firstName,lastName,department,role,mobilePhone,professionalEmail,otherEmails,additionalInformation,circleOfRelation,currentCompanyId,primarySourceId,directManagerId,createdAt,updatedAt",
    );
    assert.equal(rows.length, 2);
    const [save] = (await app.dialogCalls()).filter((entry) => entry.kind === "save");
    assert.equal(save.options.defaultPath, "persons.csv");
  });

  test("the table's sort survives a restart of the program", async () => {
    await goTo(app, "/people");
    await waitForText(app, "Marie Curie", { within: "table" });
    await app.session.click("th button");
    await app.session.waitFor(`return document.querySelector("th")?.innerText.includes("▲")`);
    await app.session.click("th button");
    await app.session.waitFor(`return document.querySelector("th")?.innerText.includes("▼")`);
    assert.deepEqual((await tableRows(app)).map((cells) => cells[0]), ["Ada Lovelace", "Marie Curie"]);
    // The settings copy is written once the changes pause.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    app = await restartApp(app);
    await goTo(app, "/people");
    await waitForText(app, "Marie Curie", { within: "table" });
    assert.match(await app.session.text("th"), /▼/);
    assert.deepEqual((await tableRows(app)).map((cells) => cells[0]), ["Ada Lovelace", "Marie Curie"]);
  });
});
