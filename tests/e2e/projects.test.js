import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { App, removeFolders } from "./harness.js";
import { chooseOption, clickText, fillField, goTo, tableRows, waitForText } from "./ui.js";

const DIALOG = '[role="dialog"]';

async function call(app, command, args) {
  const reply = await app.invoke(command, args);
  assert.equal(reply.ok, true, `${command}: ${JSON.stringify(reply)}`);
  return reply.value;
}

const projectNamed = async (app, name) => (await call(app, "list_projects")).find((project) => project.name === name);

async function saveForm(app) {
  await clickText(app, "Enregistrer");
  await app.session.waitFor(`return !document.querySelector('${DIALOG}')`, { message: "the form to close" });
}

const waitForHeading = (app, text) =>
  app.session.waitFor(`return document.querySelector("h1")?.textContent === ${JSON.stringify(text)}`, {
    message: `the heading ${text}`,
  });

describe("the projects pages in the real window", () => {
  let app;
  let acme;
  before(async () => {
    app = await App.launch();
    await app.waitForApp();
    acme = await call(app, "create_company", {
      input: {
        name: "Acme",
        website: null,
        sector: null,
        size: null,
        numberOfEmployees: null,
        description: null,
        priority: null,
        parentCompanyId: null,
        projectIds: [],
      },
    });
  });
  after(async () => {
    await app?.close();
    if (app) await removeFolders(app.folders);
  });

  test("a new project is “Actif”; searching “Inactif” finds the inactive ones", async () => {
    await goTo(app, "/projects");
    await clickText(app, "Ajouter");
    await waitForText(app, "Ajouter Projet", { within: DIALOG });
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
    await clickText(app, "Relance", `${DIALOG} button`);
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
    await app.answerDialogs(file);
    await clickText(app, "Exporter CSV");
    for (let waited = 0; !fs.existsSync(file) && waited < 100; waited++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const [header, ...rows] = fs.readFileSync(file, "utf8").trimEnd().split("\n");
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
