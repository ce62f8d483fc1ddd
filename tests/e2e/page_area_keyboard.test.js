// Every page in a small window (1024×640), by keys alone: the page area is the Tab stop after the
// menu, named by the page's title, and End scrolls it to its very end; no box that scrolls inside
// it holds content that neither it nor a control in it lets the keys reach.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create } from "./records.js";
import { clickText, exposed, focusByText, goTo, press, setWindowSize, waitForHeading } from "./ui.js";
import { Key } from "./webdriver.js";

// The boxes inside the page area that scroll, and that the keys cannot enter: not focusable
// themselves, and holding no control whose focus would bring their content into view.
const UNREACHABLE_BOXES = `
  const controls = "a[href], button:not([tabindex='-1']), input, select, textarea, [tabindex='0'], [contenteditable='true']";
  return [...document.querySelectorAll("main *")].filter((box) => {
    const style = getComputedStyle(box);
    const scrolls = (/auto|scroll/.test(style.overflowY) && box.scrollHeight > box.clientHeight + 1)
      || (/auto|scroll/.test(style.overflowX) && box.scrollWidth > box.clientWidth + 1);
    return scrolls && box.tabIndex < 0 && !box.querySelector(controls);
  }).map((box) => box.outerHTML.slice(0, 120));`;

describe("every page by keys in a 1024×640 window", () => {
  let app;
  const pages = [];
  before(async () => {
    app = await launchApp();
    const company = await create(app, "company", { name: "Nordwind", description: "Fournisseur de longue date." });
    const project = await create(app, "project", { name: "Relance", companyIds: [company.id] });
    const persons = [];
    for (let index = 0; index < 30; index += 1) {
      persons.push(await create(app, "person", { firstName: "Marie", lastName: `Curie ${index}`, currentCompanyId: company.id }));
    }
    const action = await create(app, "action", {
      title: "Revue du contrat",
      preparation: `<p>${"Ordre du jour. ".repeat(200)}</p>`,
      toPersonIds: [persons[0].id],
    });
    for (let index = 0; index < 12; index += 1) {
      await create(app, "action", { title: `Appel ${index}`, scheduledDate: "2020-01-15T09:00:00.000Z", status: index % 2 ? "in progress" : "to do" });
    }
    pages.push(
      ["/", "Tableau de bord"],
      ["/people", "Personnes"],
      [`/people/${persons[0].id}`, "Marie Curie 0"],
      ["/company", "Entreprises"],
      [`/company/${company.id}`, "Nordwind"],
      ["/actions", "Actions"],
      ["/actions", "Actions", "Kanban"],
      [`/actions/${action.id}`, "Revue du contrat"],
      ["/projects", "Projets"],
      [`/projects/${project.id}`, "Relance"],
      ["/calendar", "Calendrier"],
      ["/calendar", "Calendrier", "Vue semaine"],
      ["/settings", "Paramètres"],
      ["/guide", "Guide utilisateur"],
    );
    await app.session.refresh(); // the records were made behind the page's back
    await app.waitForApp();
    await setWindowSize(app, 1024, 640);
  });
  after(() => closeApp(app));

  test("each page area is reached by Tab from the menu and scrolled to its end by End", async () => {
    for (const [path, title, view] of pages) {
      await goTo(app, path);
      await waitForHeading(app, title);
      if (view) await clickText(app, view);
      await focusByText(app, "Paramètres", { selector: "aside a" });
      await press(app, Key.TAB);
      assert.deepEqual(await exposed(app, ":focus"), { role: "main", name: title }, `${path} ${view ?? ""}: the page area`);
      await press(app, Key.END);
      await app.session.waitFor(
        `const main = document.querySelector("main"); return main.scrollTop + main.clientHeight >= main.scrollHeight - 1`,
        { message: `${path} ${view ?? ""}: End at the page's end` },
      );
      assert.deepEqual(await app.session.execute(UNREACHABLE_BOXES), [], `${path} ${view ?? ""}: boxes out of the keys' reach`);
    }
  });
});
