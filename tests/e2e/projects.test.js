import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, ok } from "./records.js";
import {
  DIALOG,
  chooseOption,
  clickText,
  exportCsvTo,
  fillField,
  goTo,
  openAddForm,
  saveForm,
  tableRows,
  waitForHeading,
  waitForText,
} from "./ui.js";

const projectNamed = async (app, name) => (await ok(app, "list_projects")).find((project) => project.name === name);

describe("the projects pages in the real window", () => {
  let app;
  let acme;
  before(async () => {
    app = await launchApp();
    acme = await create(app, "company", { name: "Acme" });
  });
  after(() => closeApp(app));

  test("a new project is “Actif”; searching “Inactif” finds the inactive ones", async () => {
    await goTo(app, "/projects");
    await openAddForm(app, "Ajouter Projet");
    await fillField(app, "Nom", "Relance");
    await saveForm(app);
    await clickText(app, "Ajouter");
    await fillField(app, "Nom", "Bilan");
    await chooseOption(app, "Statut", "Inactif");
    await saveForm(app);
    await waitForText(app, "Bilan", { within: "table" });
    assert.deepEqual(
      (await tableRows(app)).map((cells) => [cells[0], cells[2]]),
      [
        ["Bilan", "Inactif"],
        ["Relance", "Actif"],
      ],
    );
    await app.session.type(`main input[type="search"]`, "Inactif");
    await app.session.waitFor(`return document.querySelectorAll("main tbody tr").length === 1`, { message: "one row" });
    assert.deepEqual((await tableRows(app)).map((cells) => cells[0]), ["Bilan"]);
  });

  test("editing a project's description on its page keeps the link ticked in the company's form", async () => {
    const relance = await projectNamed(app, "Relance");
    // The project's page has read the project before the company links it.
    await goTo(app, `/projects/${relance.id}`);
    await waitForHeading(app, "Relance");

    await goTo(app, `/company/${acme.id}`);
    await waitForHeading(app, "Acme");
    await clickText(app, "Modifier");
    await clickText(app, "Relance", `${DIALOG} [role=option]`);
    await saveForm(app);
    await clickText(app, "Relance", "main a");
    await waitForHeading(app, "Relance");
    await clickText(app, "Modifier");
    await waitForText(app, "Modifier — Relance", { within: DIALOG });
    await fillField(app, "Description", "Relancer en mars");
    await saveForm(app);
    await waitForText(app, "Relancer en mars");

    assert.deepEqual((await projectNamed(app, "Relance")).companyIds, [acme.id]);
    await goTo(app, `/company/${acme.id}`);
    await waitForHeading(app, "Acme");
    await app.session.waitFor(`return [...document.querySelectorAll("main a")].some((a) => a.innerText.trim() === "Relance")`, {
      message: "the project pill",
    });
  });

  test("the export writes the file chosen in the save dialog; delete returns to the list", async () => {
    await goTo(app, "/projects");
    await waitForText(app, "Relance", { within: "table" });
    const file = path.join(app.folders.root, "mes projets.csv");
    const [header, ...rows] = (await exportCsvTo(app, file)).trimEnd().split("\n");
    assert.equal(header, "id,name,description,status,companyIds,createdAt,updatedAt");
    assert.deepEqual(rows.map((row) => row.split(",")[1]), ["Bilan", "Relance"]);
    const [save] = (await app.dialogCalls()).filter((entry) => entry.kind === "save");
    assert.equal(save.options.defaultPath, "projects.csv");

    await clickText(app, "Bilan", "table a");
    await waitForHeading(app, "Bilan");
    await waitForText(app, "Inactif", { within: "main p" });
    await clickText(app, "Supprimer");
    await clickText(app, "Confirmer");
    await app.session.waitFor(`return location.pathname === "/projects"`, { message: "the return to the list" });
    await app.session.waitFor(`return !document.querySelector("table")?.innerText.includes("Bilan")`, {
      message: "Bilan to leave the list",
    });
  });
});
