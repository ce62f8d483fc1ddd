import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, ok } from "./records.js";
import {
  DIALOG,
  chooseOption,
  clickText,
  fillField,
  goTo,
  openAddForm,
  optionTexts,
  saveForm,
  switchLanguage,
  tableRows,
  waitForHeading,
  waitForText,
} from "./ui.js";

const companyNamed = async (app, name) => (await ok(app, "list_companies")).find((company) => company.name === name);

// The links on the page whose text is `name`, as their addresses.
const hrefsOf = (app, name) =>
  app.session.execute(
    `return [...document.querySelectorAll("main a")].filter((a) => a.innerText.trim() === arguments[0]).map((a) => a.getAttribute("href"))`,
    name,
  );

const firstCells = async (app) => (await tableRows(app)).map((cells) => cells[0]);

describe("the companies pages in the real window", () => {
  let app;
  let relance;
  before(async () => {
    app = await launchApp();
    // Made before any page has read the lists, so the pages show them.
    await create(app, "company", { name: "Borealis", priority: 2 });
    await create(app, "company", { name: "Cygne", priority: 1, website: "javascript:alert(1)" });
    relance = await create(app, "project", { name: "Relance" });
  });
  after(() => closeApp(app));

  test("a size saved in French stays “PME” in English, where the size filter does not match it; no priority sorts last", async () => {
    await goTo(app, "/company");
    await openAddForm(app, "Ajouter Entreprise");
    await fillField(app, "Nom", "Acme");
    await fillField(app, "Site web", "acme.com");
    await chooseOption(app, "Taille", "PME");
    await chooseOption(app, "Secteur d'activité", "Banque & Assurance");
    await saveForm(app);
    await waitForText(app, "Acme", { within: "table" });
    const acmeRow = (await tableRows(app)).find((cells) => cells[0] === "Acme");
    assert.deepEqual(acmeRow.slice(0, 4), ["Acme", "Banque & Assurance", "PME", "—"]);

    await clickText(app, "Priorité", "th button");
    await app.session.waitFor(`return document.querySelector("table").innerText.includes("▲")`);
    assert.deepEqual(await firstCells(app), ["Cygne", "Borealis", "Acme"]);

    await switchLanguage(app, "English", "Settings");
    try {
      await goTo(app, "/company");
      await waitForText(app, "Banking & Insurance", { within: "table" });
      assert.deepEqual((await tableRows(app)).find((cells) => cells[0] === "Acme").slice(0, 3), [
        "Acme",
        "Banking & Insurance",
        "PME",
      ]);
      assert.deepEqual(await optionTexts(app, "Size"), ["All Size", "Micro", "SME", "Mid-market", "Enterprise"]);
      await chooseOption(app, "Size", "SME");
      await waitForText(app, "Nothing to display", { within: "table" });
      await fillField(app, "Size", "");
      await waitForText(app, "Acme", { within: "table" });
    } finally {
      await switchLanguage(app, "Français", "Paramètres");
    }
  });

  test("a company is never its own parent; mutual parents link both ways; a ticked project is a pill that opens it", async () => {
    const acme = await companyNamed(app, "Acme");
    const borealis = await companyNamed(app, "Borealis");
    await goTo(app, "/company");
    await clickText(app, "Acme", "table a");
    await waitForHeading(app, "Acme");
    await clickText(app, "Modifier");
    await waitForText(app, "Modifier — Acme", { within: DIALOG });
    assert.deepEqual(await optionTexts(app, "Entreprise mère"), ["—", "Borealis", "Cygne"]);
    await chooseOption(app, "Entreprise mère", "Borealis");
    await clickText(app, "Relance", `${DIALOG} [role=option]`);
    await saveForm(app);

    await goTo(app, `/company/${borealis.id}`);
    await waitForText(app, "Filiales");
    await clickText(app, "Modifier");
    await waitForText(app, "Modifier — Borealis", { within: DIALOG });
    assert.deepEqual(await optionTexts(app, "Entreprise mère"), ["—", "Acme", "Cygne"]);
    await chooseOption(app, "Entreprise mère", "Acme");
    await saveForm(app);
    await app.session.waitFor(`return [...document.querySelectorAll("main a")].filter((a) => a.innerText.trim() === "Acme").length === 2`, {
      message: "Acme as parent and subsidiary",
    });
    assert.deepEqual(await hrefsOf(app, "Acme"), [`/company/${acme.id}`, `/company/${acme.id}`]);

    await clickText(app, "Acme", "main a");
    await waitForHeading(app, "Acme");
    await waitForText(app, "Relance");
    assert.deepEqual(await hrefsOf(app, "Borealis"), [`/company/${borealis.id}`, `/company/${borealis.id}`]);
    await clickText(app, "Relance", "main a");
    await app.session.waitFor(`return location.pathname === ${JSON.stringify(`/projects/${relance.id}`)}`, {
      message: "the project's page",
    });
    await waitForHeading(app, "Relance");
  });

  test("an action addressed to two employees shows once on the company page", async () => {
    const acme = await companyNamed(app, "Acme");
    const ana = await create(app, "person", { firstName: "Ana", lastName: "Lima", currentCompanyId: acme.id });
    const bo = await create(app, "person", { firstName: "Bo", lastName: "Berg", currentCompanyId: acme.id });
    await create(app, "action", {
      title: "Appel de suivi",
      scheduledDate: "2026-03-01T09:00:00.000Z",
      toPersonIds: [ana.id, bo.id],
    });
    await goTo(app, `/company/${acme.id}`);
    await app.session.refresh(); // the records were made behind the page's back
    await app.waitForApp();
    await waitForText(app, "Appel de suivi");
    await waitForText(app, "Bo Berg");
    assert.equal((await hrefsOf(app, "Appel de suivi")).length, 1);
  });

  test("the website “acme.com” opens https://acme.com/ in the system browser and the page stays; “javascript:” is plain text", async () => {
    const acme = await companyNamed(app, "Acme");
    await goTo(app, "/company");
    await waitForText(app, "acme.com", { within: "table" });
    await clickText(app, "acme.com", "table a");
    await app.waitForOpened(1);
    // The row was not opened.
    assert.equal(await app.session.execute("return location.pathname"), "/company");
    await goTo(app, `/company/${acme.id}`);
    await clickText(app, "acme.com", "main a");
    await app.waitForOpened(2);
    assert.deepEqual(await app.opened(), [
      { kind: "url", target: "https://acme.com/" },
      { kind: "url", target: "https://acme.com/" },
    ]);
    assert.equal(await app.session.execute("return location.pathname"), `/company/${acme.id}`);

    await goTo(app, "/company");
    await waitForText(app, "javascript:alert(1)", { within: "table" });
    assert.deepEqual(await hrefsOf(app, "javascript:alert(1)"), []);
  });

  test("deleting a company returns to the list, and its former employees show “—” as company", async () => {
    const acme = await companyNamed(app, "Acme");
    await goTo(app, `/company/${acme.id}`);
    await waitForText(app, "Ana Lima");
    await clickText(app, "Supprimer");
    await clickText(app, "Confirmer");
    await app.session.waitFor(`return location.pathname === "/company"`, { message: "the return to the list" });
    await app.session.waitFor(`return !document.querySelector("table")?.innerText.includes("Acme")`, {
      message: "Acme to leave the list",
    });
    await goTo(app, "/people");
    await waitForText(app, "Ana Lima", { within: "table" });
    const rows = await tableRows(app);
    for (const name of ["Ana Lima", "Bo Berg"]) {
      assert.equal(rows.find((cells) => cells[0] === name)[3], "—", name);
    }
  });
});
