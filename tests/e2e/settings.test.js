import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { App, closeApp, makeUserFolders, removeFolders } from "./harness.js";
import { actionInput, companyInput, ok, personInput, projectInput } from "./records.js";
import {
  clickButtonAfter,
  clickText,
  clickTextAndConfirm,
  fieldValue,
  fillField,
  focusByText,
  focusField,
  goTo,
  searchFor,
  setChecked,
  press,
  typeKeys,
  waitForFieldValue,
  waitForNoText,
  waitForSearchHits,
  waitForText,
} from "./ui.js";
import { Key } from "./webdriver.js";
import { openSettingsWithUnreachableFeed } from "./updateFeed.js";

const CUSTOM_PATH = "Chemin personnalisé de la base de données";
const LEAD_TIME = "Délai de rappel";
const BACKUP_KEEP = "Nombre de sauvegardes à conserver";

const setting = (app, key) => ok(app, "get_setting", { key });

// Waits until the stored setting `key` reads `value`: the page writes it behind the click.
async function waitForSetting(app, key, value) {
  for (let waited = 0; (await setting(app, key)) !== value; waited += 100) {
    if (waited > 10000) assert.equal(await setting(app, key), value, key);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Backups are named after the second they were taken in: two within one second are one file.
const nextSecond = () => new Promise((resolve) => setTimeout(resolve, 1100));
const BACKUP_DONE = "Sauvegarde effectuée : ";
// The backup's notice, found by its text: the shell's status lines (the search's count, the
// update check) come first in the page.
const BACKUP_NOTICE = `[...document.querySelectorAll('[role="status"]')].find((line) => line.innerText.startsWith(${JSON.stringify(BACKUP_DONE)}))`;

// The names in the backups list, top first.
const listedBackups = (app) =>
  app.session.execute(
    `return [...document.querySelectorAll('ul[aria-label="Sauvegardes disponibles"] li p.font-bold')].map((name) => name.innerText)`,
  );

describe("the settings page", () => {
  let app;
  before(async () => {
    app = await openSettingsWithUnreachableFeed();
  });
  after(() => closeApp(app));

  test("the about box shows the version, and a check against an unreachable feed fails here, without a banner", async () => {
    await clickText(app, "Vérifier les mises à jour");
    await waitForText(app, "Impossible de vérifier les mises à jour : ");
    assert.equal(await app.session.execute("return document.querySelector('div.fixed.bottom-4')"), null);
  });

  test("the dashboard boxes and the lead time are stored as the dashboard and the reminder read them", async () => {
    await setChecked(app, "Afficher la carte « Actions en retard »", false);
    await waitForSetting(app, "dashboard_show_overdue", "false");
    assert.equal(await setting(app, "dashboard_show_stale_contacts"), null);
    await setChecked(app, "Afficher la carte « Contacts sans interaction »", false);
    await waitForSetting(app, "dashboard_show_stale_contacts", "false");
    await setChecked(app, "Afficher la carte « Contacts sans interaction »", true);
    await waitForSetting(app, "dashboard_show_stale_contacts", "true");

    for (const [typed, stored] of [
      ["12.7", "12"],
      ["0", "24"],
    ]) {
      await fillField(app, LEAD_TIME, typed);
      await clickButtonAfter(app, LEAD_TIME, "Enregistrer");
      await waitForFieldValue(app, LEAD_TIME, stored);
      await waitForText(app, "Enregistré.");
      assert.equal(await setting(app, "reminder_lead_time_hours"), stored);
    }

    // A new visit reads the stored values back.
    await goTo(app, "/");
    await goTo(app, "/settings");
    await waitForText(app, "1.2.1");
    assert.equal(await fieldValue(app, "Afficher la carte « Actions en retard »"), false);
    assert.equal(await fieldValue(app, "Afficher la carte « Contacts sans interaction »"), true);
    assert.equal(await fieldValue(app, LEAD_TIME), "24");
  });

  // Once stored as typed and reported saved: 600 then kept 10 backups.
  test("a number of backups to keep that the field does not offer, typed by keyboard, gets the engine's prompt and is not saved", async () => {
    await waitForNoText(app, "Enregistré.", { timeout: 5000 });
    const stored = await setting(app, "backup_keep");
    await app.recordCommands();
    await focusField(app, BACKUP_KEEP);
    await press(app, Key.CONTROL, "a");
    await typeKeys(app, "600");
    await press(app, Key.ENTER);
    await clickButtonAfter(app, BACKUP_KEEP, "Enregistrer");

    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(await app.commandsSent("set_setting"), []);
    assert.equal(await setting(app, "backup_keep"), stored);
    assert.equal(await app.session.execute(`return document.body.innerText.includes("Enregistré.")`), false);
    // The engine's own finding, in the interface's words, on the field it gave the focus back to.
    const field = await app.session.execute(
      `const field = [...document.querySelectorAll("input")].find((input) => input.labels[0]?.innerText.trim() === arguments[0]);
       return { value: field.value, valid: field.validity.valid, rangeOverflow: field.validity.rangeOverflow,
                message: field.validationMessage, focused: document.activeElement === field };`,
      BACKUP_KEEP,
    );
    assert.deepEqual(field, {
      value: "600",
      valid: false,
      rangeOverflow: true,
      message: "La valeur doit être inférieure ou égale à 500.",
      focused: true,
    });
  });

  // Typed by keyboard as a user would: only a whole number from 1 to 500 is saved, and in digits,
  // which the back end reads (a stored "1e2" kept 10 backups).
  test("a number of backups to keep typed in any other form is refused, or saved in digits when the engine reads a whole number from 1 to 500", async () => {
    await fillField(app, BACKUP_KEEP, "3");
    await clickButtonAfter(app, BACKUP_KEEP, "Enregistrer");
    await waitForSetting(app, "backup_keep", "3");
    await app.recordCommands();
    for (const [typed, saved] of [
      ["0", null],
      ["-3", null],
      ["2.5", null],
      ["", null],
      ["\u0663", null], // an Arabic-Indic three
      ["1e3", null],
      ["1e2", "100"],
      ["100.0", "100"],
      [" 5", "5"],
    ]) {
      await app.session.execute("window.__commandsSent.splice(0)");
      await focusField(app, BACKUP_KEEP);
      await press(app, Key.CONTROL, "a");
      await press(app, Key.BACKSPACE);
      if (typed !== "") await typeKeys(app, typed);
      await press(app, Key.ENTER);
      if (saved === null) {
        await new Promise((resolve) => setTimeout(resolve, 300));
        assert.deepEqual(await app.commandsSent("set_setting"), [], typed);
        assert.equal(await setting(app, "backup_keep"), "3", typed);
      } else {
        await waitForSetting(app, "backup_keep", saved);
        await fillField(app, BACKUP_KEEP, "3");
        await clickButtonAfter(app, BACKUP_KEEP, "Enregistrer");
        await waitForSetting(app, "backup_keep", "3");
      }
    }
  });

  test("a backup taken now tops the list, two are kept, and a restore asks first and shows at once", async () => {
    await ok(app, "create_person", { input: personInput({ firstName: "Irène", lastName: "Sauvegardée" }) });
    await clickText(app, "Voir les sauvegardes");
    await waitForText(app, "Sauvegardes disponibles");
    const atStart = await listedBackups(app);
    assert.equal(atStart.length, 1, "the start-up backup");

    await fillField(app, BACKUP_KEEP, "2");
    await clickButtonAfter(app, BACKUP_KEEP, "Enregistrer");
    await waitForSetting(app, "backup_keep", "2");

    const taken = [];
    for (let round = 0; round < 2; round++) {
      await nextSecond();
      await clickText(app, "Lancer une sauvegarde maintenant");
      await waitForText(app, BACKUP_DONE);
      const notice = await app.session.execute(`return ${BACKUP_NOTICE}.innerText`);
      const name = path.basename(notice.slice(BACKUP_DONE.length));
      await app.session.waitFor(
        `return document.querySelector('ul[aria-label="Sauvegardes disponibles"] li p.font-bold')?.innerText === ${JSON.stringify(name)}`,
        { message: `${name} at the top of the list` },
      );
      taken.push(name);
    }
    assert.deepEqual(await listedBackups(app), [taken[1], taken[0]], "the two newest, the start-up one deleted");

    // The person is in both backups; one added now is in neither.
    await ok(app, "create_person", { input: personInput({ firstName: "Paul", lastName: "Sauvegardé" }) });
    await searchFor(app, "Sauvegard");
    await waitForSearchHits(app, ["Irène Sauvegardée", "Paul Sauvegardé"]);

    assert.equal(
      await clickTextAndConfirm(app, "Restaurer", false),
      `Restaurer depuis «${taken[1]}» ? La base actuelle sera écrasée. Un redémarrage est nécessaire.`,
    );
    assert.equal(await ok(app, "list_persons").then((persons) => persons.length), 2, "nothing restored on Cancel");

    await clickTextAndConfirm(app, "Restaurer", true);
    await waitForText(app, "Sauvegarde restaurée. Redémarrez l'application pour appliquer.");
    await searchFor(app, "Sauvegard");
    await waitForSearchHits(app, ["Irène Sauvegardée"]);
  });

  test("the notice of a backup started by keys at the bottom of the page shows in the page area, above what the focus reaches, and under the header at the top", async () => {
    await app.session.execute(`const page = document.querySelector("main"); page.scrollTop = page.scrollHeight;`);
    await focusByText(app, "Lancer une sauvegarde maintenant");
    await nextSecond();
    await press(app, Key.ENTER);
    await waitForText(app, BACKUP_DONE);
    const notice = BACKUP_NOTICE;
    const place = () =>
      app.session.execute(
        `const box = (element) => element.getBoundingClientRect().toJSON();
         const page = document.querySelector("main");
         return { page: box(page), scrolled: page.scrollTop, notice: box(${notice}),
                  heading: box(page.querySelector("h1")), cards: box(page.querySelector("section")) };`,
      );
    const atBackup = await place();
    assert.ok(atBackup.scrolled > atBackup.notice.height * 4, `the page scrolled down (${atBackup.scrolled} px)`);
    assert.ok(
      atBackup.notice.top >= atBackup.page.top && atBackup.notice.bottom <= atBackup.page.bottom,
      `the notice ${JSON.stringify(atBackup.notice)} inside the page area ${JSON.stringify(atBackup.page)}`,
    );

    // Back up the page by keys while it shows: each control the focus reaches is drawn below the
    // notice, not under it.
    for (let step = 0; step < 8; step++) {
      await press(app, Key.SHIFT, Key.TAB);
      const { name, top, noticeBottom } = await app.session.execute(
        `const focused = document.activeElement;
         return { name: focused.innerText || focused.outerHTML.slice(0, 60), top: focused.getBoundingClientRect().top,
                  noticeBottom: ${notice}?.getBoundingClientRect().bottom ?? null };`,
      );
      assert.ok(noticeBottom !== null && top >= noticeBottom, `${name} at ${top} px, below the notice (${noticeBottom})`);
    }

    await app.session.execute(`document.querySelector("main").scrollTop = 0;`);
    const atTop = await place();
    assert.ok(atTop.notice.top >= atTop.heading.bottom, "the notice under the page's heading");
    assert.ok(atTop.cards.top >= atTop.notice.bottom, "the cards under the notice");
  });

  test("a LinkedIn file shows its five counts and its people and companies without a reload", async () => {
    const csv = path.join(app.folders.root, "Connections.csv");
    fs.writeFileSync(
      csv,
      [
        "First Name,Last Name,Email Address,Company,Position",
        "Ada,Babbage-Lovelace,ada@example.com,Babbage Engines,Analyst",
        "Charles,Babbage,,Babbage Engines,Inventor",
        ",,,Nobody Inc,",
      ].join("\n") + "\n",
    );
    // Searched before the import: an empty answer now sits in the cache.
    await searchFor(app, "Babbage");
    await waitForText(app, "Rien à afficher", { within: "aside" });

    await app.answerDialogs(csv);
    await clickText(app, "Importer CSV LinkedIn");
    for (const line of ["3 contacts traités", "2 créés", "0 mis à jour", "1 ignorés", "1 entreprises créées"]) {
      await waitForText(app, line);
    }
    const [dialog] = (await app.dialogCalls()).slice(-1);
    assert.deepEqual(dialog.options.filters, [{ name: "CSV", extensions: ["csv"] }]);

    await searchFor(app, "Babbage");
    await waitForSearchHits(app, ["Ada Babbage-Lovelace", "Charles Babbage", "Babbage Engines"]);
  });

  test("a JSON export imported back with replace restores the records and their links", async () => {
    const company = await ok(app, "create_company", { input: companyInput({ name: "Orbital Dumps" }) });
    const person = await ok(app, "create_person", {
      input: personInput({ firstName: "Jason", lastName: "Dumpling", currentCompanyId: company.id }),
    });
    const project = await ok(app, "create_project", { input: projectInput({ name: "Dump Project", companyIds: [company.id] }) });
    const action = await ok(app, "create_action", { input: actionInput({ title: "Dump call", toPersonIds: [person.id] }) });

    const file = path.join(app.folders.root, "exports", "lumevrin-dump.json");
    await app.answerDialogs(file);
    await clickText(app, "Exporter JSON");
    await waitForText(app, "Enregistré.");
    const [save] = (await app.dialogCalls()).slice(-1);
    assert.deepEqual(save, {
      kind: "save",
      options: { defaultPath: "lumevrin-dump.json", filters: [{ name: "JSON", extensions: ["json"] }] },
    });
    const exported = JSON.parse(fs.readFileSync(file, "utf8"));
    const before = { persons: await ok(app, "list_persons"), companies: await ok(app, "list_companies") };

    // Gone, and the search has seen them go.
    await ok(app, "delete_action", { id: action.id });
    await ok(app, "delete_project", { id: project.id });
    await ok(app, "delete_person", { id: person.id });
    await ok(app, "delete_company", { id: company.id });
    await searchFor(app, "Dump");
    await waitForText(app, "Rien à afficher", { within: "aside" });

    await setChecked(app, "Remplacer les données existantes", true);
    await app.answerDialogs(file);
    await clickText(app, "Importer JSON");
    await waitForText(app, "Import terminé.");

    assert.deepEqual(await ok(app, "list_persons"), before.persons);
    assert.deepEqual(await ok(app, "list_companies"), before.companies);
    assert.deepEqual(await ok(app, "get_project", { id: project.id }), exported.projects.find((p) => p.id === project.id));
    assert.deepEqual((await ok(app, "get_action", { id: action.id })).toPersonIds, [person.id]);
    assert.equal((await ok(app, "get_person", { id: person.id })).currentCompanyId, company.id);

    await searchFor(app, "Dump");
    await waitForSearchHits(app, ["Jason Dumpling", "Orbital Dumps", "Dump call", "Dump Project"]);
  });
});

describe("moving the database from the settings page", () => {
  let folders;
  before(() => {
    folders = makeUserFolders();
  });
  after(async () => {
    await removeFolders(folders);
  });

  test("a chosen folder receives a copy, the page asks for a restart, and the next start uses it", async () => {
    const target = fs.mkdtempSync(path.join(folders.root, "moved-"));
    const newPath = path.join(target, "lumevrin.db");
    let app = await App.launch(folders);
    try {
      await app.waitForApp();
      await ok(app, "create_person", { input: personInput({ firstName: "Marthe", lastName: "Déménagée" }) });
      const oldPath = await ok(app, "get_db_path");
      await goTo(app, "/settings");
      await waitForText(app, "1.2.1");

      await app.answerDialogs(target);
      await clickText(app, "Choisir un dossier…");
      await waitForFieldValue(app, CUSTOM_PATH, newPath);
      assert.deepEqual((await app.dialogCalls()).at(-1), { kind: "open", options: { directory: true, multiple: false } });

      await clickButtonAfter(app, CUSTOM_PATH, "Enregistrer");
      await waitForText(app, "⚠ Redémarrez l'application pour appliquer les changements.");
      // The page shows the file now in use, in both places that show it.
      await app.session.waitFor(
        `return [...document.querySelectorAll("main code")].filter((code) => code.innerText.trim() === ${JSON.stringify(newPath)}).length === 2`,
        { message: "the new path shown as the one in use" },
      );
      assert.ok(fs.existsSync(newPath), "the database is copied into the chosen folder");
      assert.equal(await ok(app, "get_custom_db_path"), newPath);
      // The program works on the copy at once, so nothing written before the restart is lost.
      assert.equal(await ok(app, "get_db_path"), newPath);
      assert.notEqual(oldPath, newPath);
    } finally {
      await app.close();
    }

    app = await App.launch(folders);
    try {
      await app.waitForApp();
      await goTo(app, "/settings");
      await waitForText(app, newPath);
      await waitForFieldValue(app, CUSTOM_PATH, newPath);
      assert.deepEqual(
        (await ok(app, "list_persons")).map((person) => person.lastName),
        ["Déménagée"],
      );
    } finally {
      await app.close();
    }
  });
});
