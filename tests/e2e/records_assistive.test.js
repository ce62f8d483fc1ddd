// What a screen reader meets around records in the real window: the page of a record that does
// not exist, the record just added (the form closes and the focus is back on "Ajouter", which
// says nothing of the save), and the calendar's month, whose days sit under their weekdays.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, localDayKey, localMoment } from "./records.js";
import {
  DIALOG,
  exposed,
  exposedAll,
  fillField,
  focusByText,
  focused,
  goTo,
  liveRegions,
  openAddFormByKeys,
  pressButton,
  settled,
  spokenFocus,
  switchLanguage,
  waitForHeading,
  waitForNoDialog,
  waitForText,
} from "./ui.js";

const MISSING = {
  French: [
    ["/people/nobody", "Personne introuvable"],
    ["/company/nobody", "Entreprise introuvable"],
    ["/actions/nobody", "Action introuvable"],
    ["/projects/nobody", "Projet introuvable"],
  ],
  English: [
    ["/people/nobody", "Person not found"],
    ["/company/nobody", "Company not found"],
    ["/actions/nobody", "Action not found"],
    ["/projects/nobody", "Project not found"],
  ],
};

// Each kind added from its list page by keys: its page, its form's title, what it is given, and
// what is then read out.
const ADDED = [
  ["/people", "Ajouter Personne", { Prénom: "Marie", Nom: "Curie" }, "Personne ajoutée : Marie Curie"],
  ["/company", "Ajouter Entreprise", { Nom: "Acme" }, "Entreprise ajoutée : Acme"],
  ["/projects", "Ajouter Projet", { Nom: "Relance" }, "Projet ajouté : Relance"],
  ["/actions", "Ajouter Action", { Titre: "Appel Pierre", "Heure (Date prévue)": "10:00" }, "Action ajoutée : Appel Pierre"],
];

describe("records told to assistive technology", () => {
  let app;
  before(async () => {
    app = await launchApp();
    await create(app, "action", { title: "Appel Ana", scheduledDate: await localMoment(app, 0, 10) });
    await app.session.refresh(); // the record was made behind the page's back
    await app.waitForApp();
  });
  after(() => closeApp(app));

  test("the page of a record that does not exist says so in its heading, which names the page area, in French and English", async () => {
    const check = async (language) => {
      for (const [path, heading] of MISSING[language]) {
        await goTo(app, path);
        await waitForHeading(app, heading);
        assert.deepEqual(await exposed(app, "h1"), { role: "heading", name: heading }, path);
        assert.deepEqual(await exposed(app, "main"), { role: "main", name: heading }, path);
        await waitForText(app, language === "French" ? "Rien à afficher" : "Nothing to display", { within: "main" });
      }
    };
    await check("French");
    await switchLanguage(app, "English", "Settings");
    try {
      await check("English");
    } finally {
      await switchLanguage(app, "Français", "Paramètres");
    }
  });

  test("a record added by keys is read out by a polite status that shows nothing, the focus back on “Ajouter”", async (t) => {
    for (const [route, title, fields, said] of ADDED) {
      await openAddFormByKeys(app, route, title);
      for (const [label, value] of Object.entries(fields)) await fillField(app, label, value);
      if (route === "/actions") await fillField(app, "Date prévue", await localDayKey(app, 1));
      await pressButton(app, "Enregistrer", DIALOG);
      await waitForNoDialog(app);
      const regions = await settled(liveRegions, (answer) => answer.some((region) => region.text === said));
      assert.ok(
        regions.some((region) => region.live === "polite" && region.text === said),
        `${route}: a polite region reading ${said}: ${JSON.stringify(regions)}`,
      );
      const status = await app.session.execute(
        `const status = [...document.querySelectorAll("main [role=status]")].find((line) => line.textContent === arguments[0]);
         const box = status.getBoundingClientRect();
         return { width: box.width, height: box.height };`,
        said,
      );
      assert.ok(status.width <= 1 && status.height <= 1, `${route}: the status shows nothing: ${JSON.stringify(status)}`);
      assert.equal((await focused(app)).name, "Ajouter", route);
      if (route === "/people") t.diagnostic(`a person added: ${JSON.stringify(regions)}`);
    }
  });

  test("the calendar's month reads as a table of weeks under the weekdays' headers", async (t) => {
    await goTo(app, "/calendar");
    await waitForText(app, "Appel Ana", { within: "main" });
    const [month, weekday] = await app.session.execute(
      `return [new Intl.DateTimeFormat("fr-FR", { month: "long", year: "numeric" }).format(new Date()),
               new Intl.DateTimeFormat("fr-FR", { weekday: "long" }).format(new Date())];`,
    );
    assert.deepEqual(await exposed(app, "main [role=table]"), { role: "table", name: month });
    assert.deepEqual(
      (await exposedAll(app, "main [role=columnheader]")).map(({ role, name }) => ({ role, name })),
      ["lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"].map((name) => ({ role: "columnheader", name })),
    );
    assert.equal((await exposed(app, `main [data-day="${await localDayKey(app, 0)}"]`)).role, "cell");

    // A link in a day, as a screen reader hears it: its title, its date, and the cell's weekday.
    await focusByText(app, "Appel Ana", { selector: "main a" });
    const heard = await settled(spokenFocus, (answer) => answer?.name === "Appel Ana" && answer.cell !== null);
    t.diagnostic(`a day's link: ${JSON.stringify(heard)}`);
    assert.equal(heard.role, "link");
    assert.deepEqual(heard.cell, { table: month, headers: [weekday] });
  });
});
