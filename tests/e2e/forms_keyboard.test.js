// The forms and dialogs as a keyboard-only user meets them in the real window: the record
// choices, the lists of persons to tick, Ctrl+K over an open dialog, what shows through a dialog,
// and how the lists share their width at 1024 px.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create } from "./records.js";
import { chipTexts, clickText, DIALOG, dialogOpen, exposed, fillField, focused, focusMultiChoice, goTo, openAddForm, press, screenshot, setWindowSize } from "./ui.js";
import { Key } from "./webdriver.js";

const PERSONS = 300;

// The button of the record choice labelled `label`, focused as Tab would reach it.
const focusChoice = (app, label) =>
  app.session.execute(
    `const label = [...document.querySelectorAll("label")].find((element) => element.innerText.trim() === arguments[0]);
     label.control.focus();`,
    label,
  );

const choiceText = (app, label) =>
  app.session.execute(
    `const label = [...document.querySelectorAll("label")].find((element) => element.innerText.trim() === arguments[0]);
     return label.control.innerText.trim();`,
    label,
  );

const listboxOpen = (app, label) =>
  app.session.execute(
    `const label = [...document.querySelectorAll("label")].find((element) => element.innerText.trim() === arguments[0]);
     return !!label.control.parentElement.querySelector("[role=listbox]");`,
    label,
  );

describe("the forms by keyboard in the real window", () => {
  let app;
  before(async () => {
    app = await launchApp();
    const company = await create(app, "company", { name: "Institut du Radium" });
    for (let from = 0; from < PERSONS; from += 50) {
      await Promise.all(
        Array.from({ length: 50 }, (_, index) =>
          create(app, "person", {
            firstName: `Personne`,
            lastName: String(from + index).padStart(3, "0"),
            currentCompanyId: company.id,
          }),
        ),
      );
    }
    for (let index = 0; index < 40; index++) {
      await create(app, "action", {
        title: `Appel de suivi ${index}`,
        scheduledDate: "2026-03-01T09:00:00.000Z",
        status: "to do",
      });
    }
    await app.session.refresh(); // the records were made behind the page's back
    await app.waitForApp();
  });
  after(() => closeApp(app));

  test("a record choice opens in view, moves by arrows, picks by Enter, and never sends the form", async () => {
    await setWindowSize(app, 1280, 800);
    await goTo(app, "/people");
    await openAddForm(app, "Ajouter Personne");
    await fillField(app, "Prénom", "Nina");
    await fillField(app, "Nom", "Ricci");
    await focusChoice(app, "Manager direct");
    await press(app, Key.ENTER);
    await app.session.waitFor(`return document.activeElement?.getAttribute("role") === "combobox"`, {
      message: "the filter box of the open choice",
    });
    // The open list lies inside the visible part of the dialog's body.
    const inView = await app.session.execute(
      `const list = document.activeElement.parentElement.querySelector("[role=listbox]").getBoundingClientRect();
       const body = document.activeElement.closest(".overflow-y-auto").getBoundingClientRect();
       return list.top >= body.top - 1 && list.bottom <= body.bottom + 1;`,
    );
    assert.equal(inView, true, "the open list is in view");
    await screenshot(app, "person-form-choice-open-1280x800");

    // The arrows move from the filter box through the options.
    await press(app, Key.ARROW_DOWN);
    await press(app, Key.ARROW_DOWN);
    assert.deepEqual(await focused(app), { role: "combobox", name: "Manager direct", active: "Personne 000", inDialog: true });
    // Tab into the list, on with the arrows, Enter picks: the form stays open, unsent.
    await press(app, Key.TAB);
    assert.equal((await focused(app)).role, "listbox");
    await press(app, Key.ARROW_DOWN);
    await press(app, Key.ARROW_DOWN);
    assert.equal((await focused(app)).active, "Personne 002");
    await press(app, Key.ENTER);
    assert.equal(await dialogOpen(app), true, "the form was not sent");
    assert.equal(await listboxOpen(app, "Manager direct"), false);
    assert.equal(await choiceText(app, "Manager direct"), "Personne 002");
    assert.equal((await focused(app)).role, "button", "the focus is back on the choice");

    // Escape closes the list only; End reaches the last person.
    await press(app, Key.ENTER);
    await press(app, Key.TAB);
    await press(app, Key.END);
    assert.equal((await focused(app)).active, `Personne ${String(PERSONS - 1).padStart(3, "0")}`);
    await press(app, Key.ESCAPE);
    assert.equal(await listboxOpen(app, "Manager direct"), false);
    assert.equal(await dialogOpen(app), true, "Escape closed the list only");
    assert.equal(await choiceText(app, "Manager direct"), "Personne 002");
    await press(app, Key.ESCAPE);
    await app.session.waitFor(`return !document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form to close" });
  });

  test("the recipients are one Tab stop; the arrows move, Space ticks, and the chosen show as chips", async () => {
    for (const [width, height] of [
      [1024, 640],
      [1280, 800],
    ]) {
      await setWindowSize(app, width, height);
      await goTo(app, "/actions");
      await openAddForm(app, "Ajouter Action");
      await fillField(app, "Titre", "Déjeuner");
      await focusMultiChoice(app, "Destinataires");
      await press(app, Key.TAB);
      const list = await focused(app);
      assert.deepEqual([list.role, list.active, list.inDialog], ["listbox", "Personne 000", true]);
      assert.equal((await exposed(app, ":focus")).name, "Destinataires");
      await press(app, Key.SPACE);
      await press(app, Key.PAGE_DOWN);
      await press(app, Key.ARROW_DOWN);
      await press(app, Key.SPACE);
      const chips = await chipTexts(app, "Destinataires");
      assert.deepEqual(chips, ["Personne 000", "Personne 006"]);
      await screenshot(app, `action-form-recipients-${width}x${height}`);
      // One more Tab leaves the list of 300 for the next field.
      await press(app, Key.TAB);
      const after = await focused(app);
      assert.notEqual(after.role, "listbox");
      assert.notEqual(after.role, "option");
      assert.equal(after.inDialog, true);
      await press(app, Key.ESCAPE);
      await app.session.waitFor(`return !document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form to close" });
    }
  });

  test("Ctrl+K over an open dialog reaches the search, whose hits show above the dialog", async () => {
    await setWindowSize(app, 1280, 800);
    await goTo(app, "/people");
    await openAddForm(app, "Ajouter Personne");
    await fillField(app, "Prénom", "Eva");
    await press(app, Key.CONTROL, "k");
    const box = await focused(app);
    assert.equal(box.name, "Rechercher");
    assert.equal(box.role, "combobox");
    await app.session.type(":focus", "radium");
    await app.session.waitFor(
      `return [...document.querySelectorAll("dialog[open] button")].some((button) => button.innerText.trim() === "Institut du Radium")`,
      { message: "the hit above the dialog" },
    );
    // The hit is the topmost element where it is drawn: nothing of the form covers it.
    const onTop = await app.session.execute(
      `const hit = [...document.querySelectorAll("dialog[open] button")].find((button) => button.innerText.trim() === "Institut du Radium");
       const rect = hit.getBoundingClientRect();
       return hit.contains(document.elementFromPoint(rect.left + rect.width / 2, rect.top + rect.height / 2));`,
    );
    assert.equal(onTop, true);
    await screenshot(app, "search-over-dialog-1280x800");
    // Escape closes the search and the form, as it closes every dialog.
    await press(app, Key.ESCAPE);
    await app.session.waitFor(`return !document.querySelector("dialog[open]")`, { message: "both to close" });
  });

  test("no column of the board shows its scrollbar through an open dialog", async () => {
    await setWindowSize(app, 1024, 640);
    await goTo(app, "/actions");
    await clickText(app, "Kanban");
    await app.session.waitFor(`return document.querySelectorAll("main [data-index]").length > 0`, { message: "the board" });
    await openAddForm(app, "Ajouter Action");
    // Scrollbars are drawn by the page itself, inside their box, so the dialog covers them.
    const native = await app.session.execute(
      `const probe = document.createElement("div");
       probe.style.cssText = "position:absolute;top:0;left:0;width:100px;height:100px;overflow:scroll;visibility:hidden";
       document.body.append(probe);
       const bar = probe.offsetWidth - probe.clientWidth;
       probe.remove();
       return bar;`,
    );
    assert.equal(native, 10, "the page's own scrollbars, 10 px wide");
    await screenshot(app, "action-form-over-board-1024x640");
    await press(app, Key.ESCAPE);
  });

  test("at 1024 px the lists give their room to names and titles, with the row buttons in view", async () => {
    await setWindowSize(app, 1024, 640);
    for (const [page, name] of [
      ["/people", "people"],
      ["/actions", "actions"],
    ]) {
      await goTo(app, page);
      if (page === "/actions") await clickText(app, "Liste");
      await app.session.waitFor(`return document.querySelectorAll("tbody tr td a").length > 0`, { message: "the rows" });
      // The first cell of each row on the page: a name, a title.
      const fit = await app.session.execute(
        `const rows = [...document.querySelectorAll("tbody tr")];
         return rows.map((row) => {
           const cell = row.querySelector("td");
           const buttons = [...row.querySelectorAll("button")].every((button) => button.getBoundingClientRect().right <= window.innerWidth);
           return { text: cell.innerText.trim(), width: cell.getBoundingClientRect().width, cut: cell.scrollWidth > cell.clientWidth + 1, buttons };
         });`,
      );
      for (const cell of fit) {
        assert.equal(cell.cut, false, `${cell.text} is shown whole`);
        assert.ok(cell.width >= 160, `the first column has room: ${cell.width}px`);
        assert.equal(cell.buttons, true, "the row's buttons are in view");
      }
      await screenshot(app, `${name}-list-1024x640`);
    }
  });
});
