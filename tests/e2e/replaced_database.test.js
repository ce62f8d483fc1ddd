import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create } from "./records.js";
import { clickText, dialogOpen, fillField, goTo, openAddForm, screenshot } from "./ui.js";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A sync tool keeps the database's folder and renames another copy over the database while the
// program runs.
describe("a database file replaced while the window is open", () => {
  let app;
  let db;
  before(async () => {
    app = await launchApp();
    db = path.join(app.folders.appConfig, "lumevrin.db");
    await create(app, "person", { firstName: "Ada", lastName: "Lovelace" });
  });
  after(() => closeApp(app));

  test("the program lets go of the old file by itself, and refuses a save with the sentence", async () => {
    assert.ok(fs.existsSync(`${db}-wal`), "the program runs in write-ahead-log mode");
    const backups = path.join(app.folders.appConfig, "backups");
    const [backup] = fs.readdirSync(backups).filter((name) => name.endsWith(".db"));
    const incoming = path.join(app.folders.appConfig, ".lumevrin.db.synced");
    fs.copyFileSync(path.join(backups, backup), incoming);
    const copied = fs.readFileSync(incoming);
    fs.renameSync(incoming, db);

    // No command runs: the window's watch notices, and no log of the old file stays beside the
    // new one for a kill to leave behind.
    const deadline = Date.now() + 5000;
    while (Date.now() < deadline && (fs.existsSync(`${db}-wal`) || fs.existsSync(`${db}-shm`))) await sleep(100);
    assert.equal(fs.existsSync(`${db}-wal`), false, "no -wal beside the new file");
    assert.equal(fs.existsSync(`${db}-shm`), false, "no -shm beside the new file");

    const refused = await app.invoke("create_person", { input: { firstName: "Grace", lastName: "Hopper" } });
    assert.deepEqual(refused, {
      ok: false,
      value:
        `The database ${db} was replaced or removed by another program while Lumevrin had it open. ` +
        "Lumevrin has closed it and saves nothing more in it: start Lumevrin again.",
    });

    // The page shows no command's failure text: the form stays open, as for any refused save.
    await goTo(app, "/people");
    await openAddForm(app, "Ajouter Personne");
    await fillField(app, "Prénom", "Marie");
    await fillField(app, "Nom", "Curie");
    await clickText(app, "Enregistrer");
    await sleep(1000);
    assert.equal(await dialogOpen(app), true, "the refused save leaves the form open");
    await screenshot(app, "replaced-database-save-refused");
    assert.deepEqual(fs.readFileSync(db), copied, "the copy put in place is untouched");
  });
});
