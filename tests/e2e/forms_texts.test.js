// The forms' checks and a few page texts in the real window: what the engine says about a
// field and in which language, the completion time, the calendar's buttons, the company
// page's relation lines and the dashboard strip's weekday names.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, ok } from "./records.js";
import { DIALOG, clickText, fillField, goTo, openAddForm, switchLanguage, waitForText } from "./ui.js";

// Presses the open form's save button as the user does (the driver's own click, which runs the
// engine's check of the fields) and answers the message of the field the check stopped on (the
// one it focuses and shows its bubble on), or null when none was wrong.
async function pressSave(app, save) {
  await app.session.execute(
    `const save = [...document.querySelectorAll(${JSON.stringify(DIALOG)} + " button")].find((b) => b.innerText.trim() === arguments[0]);
     save.setAttribute("data-save", "");`,
    save,
  );
  await app.session.click("[data-save]");
  return app.session.execute(
    `const field = document.activeElement;
     return field?.willValidate && !field.validity.valid ? field.validationMessage : null;`,
  );
}

describe("forms and texts in the real window", () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(() => closeApp(app));

  test("the engine's checks speak the interface's language, and the document says which", async () => {
    await goTo(app, "/people");
    await openAddForm(app, "Ajouter Personne");
    assert.equal(await app.session.execute("return document.documentElement.lang"), "fr");
    await fillField(app, "Email professionnel", "marc");
    assert.equal(await pressSave(app, "Enregistrer"), "Veuillez renseigner ce champ.");
    await fillField(app, "Prénom", "Marc");
    await fillField(app, "Nom", "Court");
    assert.equal(await pressSave(app, "Enregistrer"), "Veuillez saisir une adresse e-mail valide.");
    // Once put right, the field holds nothing against the form.
    await fillField(app, "Email professionnel", "marc@ex.fr");
    assert.equal(await pressSave(app, "Enregistrer"), null);
    await app.session.waitFor(`return !document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form to close" });

    await switchLanguage(app, "English", "Settings");
    try {
      assert.equal(await app.session.execute("return document.documentElement.lang"), "en");
      await goTo(app, "/people");
      await clickText(app, "Add");
      await waitForText(app, "Add Person", { within: DIALOG });
      assert.equal(await pressSave(app, "Save"), "Please fill out this field.");
      await clickText(app, "Cancel");
    } finally {
      await switchLanguage(app, "Français", "Paramètres");
    }
  });

  test("a completion time typed before a completion date never blocks Save", async () => {
    await goTo(app, "/actions");
    await openAddForm(app, "Ajouter Action");
    await fillField(app, "Titre", "Appel sans date de fin");
    const [, completionTime] = await app.session.findAll(`${DIALOG} input[type="time"]`);
    // Typed into as the user would; a field that takes no typing is as good.
    await app.session.call("POST", `/element/${completionTime}/value`, { text: "1030" }).catch(() => {});
    assert.equal(await pressSave(app, "Enregistrer"), null);
    await app.session.waitFor(`return !document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form to close" });
    const [saved] = (await ok(app, "list_actions")).filter((action) => action.title === "Appel sans date de fin");
    assert.equal(saved.completedDate, null);
  });

  test("the calendar's icon buttons are named in both languages", async () => {
    const names = () =>
      app.session.execute(
        `return ["[data-mode=month]", "[data-mode=week]", "[data-step=previous]", "[data-step=next]"]
           .map((css) => document.querySelector(css)?.getAttribute("aria-label") ?? null);`,
      );
    await goTo(app, "/calendar");
    await waitForText(app, "Aujourd'hui");
    assert.deepEqual(await names(), ["Vue mois", "Vue semaine", "Période précédente", "Période suivante"]);
    await switchLanguage(app, "English", "Settings");
    try {
      await goTo(app, "/calendar");
      await waitForText(app, "Today");
      assert.deepEqual(await names(), ["Month view", "Week view", "Previous period", "Next period"]);
    } finally {
      await switchLanguage(app, "Français", "Paramètres");
    }
  });

  test("the company page writes its parent and subsidiaries lines with “ :”", async () => {
    const mother = await create(app, "company", { name: "Mère SA" });
    const daughter = await create(app, "company", { name: "Fille SARL", parentCompanyId: mother.id });
    await app.session.refresh(); // made behind the page's back
    await app.waitForApp();
    await goTo(app, `/company/${daughter.id}`);
    await waitForText(app, "Entreprise mère :");
    await goTo(app, `/company/${mother.id}`);
    await waitForText(app, "Filiales :");
    await waitForText(app, "Fille SARL");
  });

  test("the dashboard strip is French only for exactly “fr”; the calendar for any French", async () => {
    const weekdays = ["Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];
    const stripNames = () =>
      app.session.execute(
        `const names = new Set(arguments[0]);
         return [...document.querySelectorAll("main *")]
           .filter((element) => element.children.length === 0 && names.has(element.textContent.trim()))
           .map((element) => element.textContent.trim());`,
        weekdays,
      );
    await app.session.execute("localStorage.setItem('lumevrin.lang', 'fr-CA')");
    try {
      await app.session.refresh();
      await app.waitForApp();
      await goTo(app, "/");
      await app.session.waitFor(`return document.querySelector("main").textContent.includes("Actions des 14 prochains jours")`, {
        message: "the strip",
      });
      const strip = await stripNames();
      assert.equal(strip.length, 7);
      assert.ok(strip.every((name) => weekdays.indexOf(name) >= 7), `English names: ${strip}`);

      await goTo(app, "/calendar");
      await waitForText(app, "Lun");
    } finally {
      await app.session.execute("localStorage.setItem('lumevrin.lang', 'fr')");
      await app.session.refresh();
      await app.waitForApp();
    }
  });
});
