// Dialogs and long values in the real window: where the focus goes, what is drawn above what,
// and whether long names, addresses, tags and rich texts keep the pages usable at 1024 px.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, ok } from "./records.js";
import { DIALOG, focused, goTo, screenshot, setWindowSize, waitForText } from "./ui.js";
import { Key } from "./webdriver.js";

const LONG_NAME = "Maximilienne-Aurélie de la Tour-Montgolfier-Saint-Exupéry-Vandenbroucke";
const LONG_LAST = "Grandes-Écuries-du-Roi-Soleil-et-Dépendances";
const LONG_EMAIL = "maximilienne.aurelie.delatourmontgolfier@direction-generale-des-affaires.example.com";
const LONG_TAG = "partenaire-stratégique-prioritaire-pour-les-grands-comptes-européens";
const UNBROKEN = "https://intranet.example.com/" + "documents-partages-".repeat(12) + "fin";

// Whether the page or its scrolling main area is wider than the window.
const SCROLLS_SIDEWAYS = `const main = document.querySelector("main");
  return document.documentElement.scrollWidth > window.innerWidth + 1 || (!!main && main.scrollWidth > main.clientWidth + 1);`;

// Focuses and clicks the element matching `css` as a keyboard user would reach and press it.
const focusAndClick = (app, css) =>
  app.session.execute(
    `const element = document.querySelector(arguments[0]);
     element.focus();
     element.click();
     element.removeAttribute("data-opener");
     element.setAttribute("data-opened", "");`,
    css,
  );

// How a list page's table fits: whether it scrolls sideways, whether each row's buttons are
// inside the window, the tallest row, and the cut cells with their tooltips.
const tableFit = (app) =>
  app.session.execute(
    `const box = document.querySelector("table").parentElement;
     const rows = [...document.querySelectorAll("tbody tr")];
     const buttonsInside = rows.every((row) =>
       [...row.querySelectorAll("button")].every((button) => {
         const rect = button.getBoundingClientRect();
         return rect.width > 0 && rect.right <= window.innerWidth && rect.right <= box.getBoundingClientRect().right;
       }));
     const cut = [...document.querySelectorAll("tbody td")]
       .filter((cell) => cell.scrollWidth > cell.clientWidth + 1)
       .map((cell) => ({ text: cell.innerText.trim(), title: cell.title, ellipsis: getComputedStyle(cell).textOverflow }));
     const chips = [...document.querySelectorAll("tbody td span[title]")].map((chip) => ({
       title: chip.title,
       fits: chip.getBoundingClientRect().right <= chip.closest("td").getBoundingClientRect().right + 1,
       height: chip.getBoundingClientRect().height,
       ellipsis: getComputedStyle(chip.querySelector("span")).textOverflow,
     }));
     return {
       scrollsSideways: box.scrollWidth > box.clientWidth + 1,
       pageScrollsSideways: (() => { ${SCROLLS_SIDEWAYS} })(),
       buttonsInside,
       tallestRow: Math.max(...rows.map((row) => row.getBoundingClientRect().height)),
       cut,
       chips,
     };`,
  );

describe("dialogs and long values in the real window", () => {
  let app;
  let person;
  let action;
  before(async () => {
    app = await launchApp();
    const company = await create(app, "company", {
      name: `${LONG_NAME} Holding Internationale`,
      website: `https://${"tres-long-sous-domaine.".repeat(4)}example.com`,
    });
    person = await create(app, "person", {
      firstName: LONG_NAME,
      lastName: LONG_LAST,
      role: "Directrice générale adjointe chargée des partenariats stratégiques internationaux",
      professionalEmail: LONG_EMAIL,
      currentCompanyId: company.id,
      circleOfRelation: 1,
    });
    await create(app, "person", { firstName: "Marc", lastName: "Court", professionalEmail: "marc@ex.fr" });
    const tag = await ok(app, "create_tag", { input: { name: LONG_TAG, color: null } });
    await ok(app, "set_person_tags", { personId: person.id, tagIds: [tag.id] });
    await ok(app, "set_company_tags", { companyId: company.id, tagIds: [tag.id] });
    await create(app, "project", { name: `Projet ${LONG_NAME}`, description: UNBROKEN, companyIds: [company.id] });
    action = await create(app, "action", {
      title: `Point d'étape avec ${LONG_NAME} ${LONG_LAST}`,
      toPersonIds: [person.id],
      preparation:
        `<p>${UNBROKEN}</p><table><tbody><tr><th><p>Sujet</p></th><th><p>Suite</p></th></tr>` +
        `<tr><td><p>Budget</p></td><td><p>${UNBROKEN}</p></td></tr></tbody></table>`,
    });
  });
  after(() => closeApp(app));

  test("a form focuses its first field, keeps Tab inside, and gives the focus back to its opener", async () => {
    await goTo(app, "/people");
    await waitForText(app, "Court", { within: "table" });
    await app.session.execute(
      `[...document.querySelectorAll("main button")].find((b) => b.innerText.trim() === "Ajouter").setAttribute("data-opener", "")`,
    );
    await focusAndClick(app, "[data-opener]");
    await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`);
    assert.deepEqual(await focused(app), { role: "input", name: "Prénom *", active: null, inDialog: true });

    for (let presses = 0; presses < 40; presses++) {
      await app.session.press(Key.TAB);
      const now = await focused(app);
      assert.ok(now.inDialog, `Tab ${presses + 1} left the dialog for ${JSON.stringify(now)}`);
    }

    await app.session.press(Key.ESCAPE);
    await app.session.waitFor(`return !document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form to close" });
    assert.equal(await app.session.execute("return document.activeElement?.hasAttribute('data-opened')"), true);
    await app.session.execute("document.querySelector('[data-opened]').removeAttribute('data-opened')");
  });

  test("the delete confirmation is above the table, has its confirm button focused, and Enter confirms", async () => {
    await setWindowSize(app, 1024, 640);
    try {
      await goTo(app, "/people");
      await waitForText(app, "Court", { within: "table" });
      await app.session.execute(
        `const row = [...document.querySelectorAll("tbody tr")].find((r) => r.innerText.includes("Court"));
         row.querySelector('button[title="Supprimer"]').setAttribute("data-opener", "");`,
      );
      await focusAndClick(app, "[data-opener]");
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`);
      // The top layer: nothing of the page, its table's scrollbar included, is drawn over it.
      assert.equal(await app.session.execute(`return document.querySelector(${JSON.stringify(DIALOG)}).matches(":modal")`), true);
      assert.deepEqual(await focused(app), { role: "button", name: "Confirmer", active: null, inDialog: true });
      await screenshot(app, "delete-dialog-1024x640");

      await app.session.press(Key.ENTER);
      await app.session.waitFor(`return !document.querySelector("table").innerText.includes("Court")`, {
        message: "the person to be deleted",
      });
      assert.equal((await ok(app, "list_persons")).length, 1);
    } finally {
      await setWindowSize(app, 1280, 800);
    }
  });

  for (const [width, height] of [
    [1024, 640],
    [1280, 800],
  ]) {
    test(`long values at ${width} x ${height}: one line per row, cut with their text as tooltip, buttons in sight`, async () => {
      await setWindowSize(app, width, height);
      try {
        const lists = [
          ["/people", LONG_LAST],
          ["/company", "Holding"],
          ["/projects", "Projet"],
          ["/actions", "Point d'étape"],
        ];
        for (const [page, marker] of lists) {
          await goTo(app, page);
          await waitForText(app, marker, { within: "table" });
          const fit = await tableFit(app);
          await screenshot(app, `list${page.replace("/", "-")}-${width}x${height}`);
          assert.equal(fit.scrollsSideways, false, `${page}: the table scrolls sideways`);
          assert.equal(fit.pageScrollsSideways, false, `${page}: the page scrolls sideways`);
          assert.equal(fit.buttonsInside, true, `${page}: a row's buttons are out of sight`);
          assert.ok(fit.tallestRow < 60, `${page}: a row is ${fit.tallestRow} px high`);
          assert.ok(fit.cut.length > 0, `${page}: no long value was cut`);
          for (const cell of fit.cut.filter((cut) => cut.text !== "")) {
            assert.equal(cell.ellipsis, "ellipsis", `${page}: ${cell.text} is cut without an ellipsis`);
            if (!cell.text.includes("\n")) assert.equal(cell.title, cell.text, `${page}: the tooltip of ${cell.text}`);
          }
          for (const chip of fit.chips) {
            assert.equal(chip.fits, true, `${page}: the chip ${chip.title} overflows its cell`);
            assert.ok(chip.height < 24, `${page}: the chip ${chip.title} wraps`);
            assert.equal(chip.ellipsis, "ellipsis");
          }
        }

        await goTo(app, "/people");
        await waitForText(app, LONG_LAST, { within: "table" });
        await app.session.execute(`document.querySelector('tbody button[title="Supprimer"]').click()`);
        await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`);
        await screenshot(app, `delete-dialog-${width}x${height}`);
        await app.session.press(Key.ESCAPE);
        await app.session.waitFor(`return !document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the dialog to close" });

        await goTo(app, `/people/${person.id}`);
        await waitForText(app, LONG_EMAIL);
        await screenshot(app, `person-${width}x${height}`);
        assert.equal(await app.session.execute(SCROLLS_SIDEWAYS), false, "the person's page scrolls sideways");
      } finally {
        await setWindowSize(app, 1280, 800);
      }
    });
  }

  test("the action page wraps a long unbroken string inside its card and draws its table's borders", async () => {
    for (const [width, height] of [
      [1024, 640],
      [1280, 800],
    ]) {
      await setWindowSize(app, width, height);
      try {
        await goTo(app, `/actions/${action.id}`);
        await waitForText(app, "Budget");
        const view = await app.session.execute(
          `const view = [...document.querySelectorAll(".prose")].find((element) => element.innerText.includes("Budget"));
           const card = view.parentElement.getBoundingClientRect();
           const cell = view.querySelector("td");
           return {
             pageScrollsSideways: (() => { ${SCROLLS_SIDEWAYS} })(),
             inCard: view.scrollWidth <= view.clientWidth + 1 && view.getBoundingClientRect().right <= card.right + 1,
             cellBorder: getComputedStyle(cell).borderTopWidth + " " + getComputedStyle(cell).borderTopStyle,
           };`,
        );
        await screenshot(app, `action-rich-text-${width}x${height}`);
        assert.deepEqual(view, { pageScrollsSideways: false, inCard: true, cellBorder: "1px solid" });
      } finally {
        await setWindowSize(app, 1280, 800);
      }
    }
  });
});
