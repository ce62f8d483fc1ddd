// An action's dates typed key by key in the real window, as a keyboard-only user fills them.
// The program runs under the C locale, whose date fields read month/day/year; the engine moves
// to the next part on "/" or Tab, not after two digits.
import assert from "node:assert/strict";
import { after, before, beforeEach, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, ok } from "./records.js";
import { DIALOG, dialogOpen, fieldValue, focused, goTo, openAddFormByKeys, press, pressButton, screenshot, setWindowSize, typeKeys, waitForNoDialog, waitForText } from "./ui.js";
import { Key } from "./webdriver.js";

// Reaches the edit button of the table's row that reads `title`, and presses Enter on it.
async function editRow(app, title) {
  await waitForText(app, title, { within: "table" });
  await app.session.execute(
    `[...document.querySelectorAll("tbody tr")].find((row) => row.innerText.includes(arguments[0]))
       .querySelector("button[title='Modifier']").focus();`,
    title,
  );
  await press(app, Key.ENTER);
  await waitForText(app, title, { within: DIALOG });
}

// The stored text of the page's local time: month is 1 to 12.
const localIso = (app, year, month, day, hour, minute) =>
  app.session.execute(`return new Date(...arguments).toISOString()`, year, month - 1, day, hour, minute);

// The value of the time input just after the date input labelled `label`.
const timeAfter = (app, label) =>
  app.session.execute(
    `const label = [...document.querySelectorAll("label")].find((element) => element.innerText.trim() === arguments[0]);
     const time = label.control.parentElement.querySelector("input[type=time]");
     return { value: time.value, disabled: time.disabled };`,
    label,
  );

describe("an action's dates typed by keyboard in the real window", () => {
  let app;
  let stored;
  before(async () => {
    app = await launchApp(undefined, { env: { LC_ALL: "C.UTF-8" } });
    stored = await create(app, "action", { title: "Relance Joliot", scheduledDate: await localIso(app, 2026, 3, 15, 10, 30) });
    // The page read its lists before the record was made.
    await app.session.refresh();
    await app.waitForApp();
  });
  after(() => closeApp(app));
  // A test that failed inside a form leaves it open: the next one starts without it.
  beforeEach(async () => {
    if (await dialogOpen(app)) await press(app, Key.ESCAPE);
    await waitForNoDialog(app);
  });

  test("dates typed part by part into a new action are kept as typed, saved, and shown again", async () => {
    await setWindowSize(app, 1280, 800);
    await openAddFormByKeys(app, "/actions", "Ajouter Action");
    await typeKeys(app, "Appel Curie");
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    assert.equal((await focused(app)).name, "Date prévue *");
    await typeKeys(app, "12/17/2027");
    assert.equal(await fieldValue(app, "Date prévue"), "2027-12-17");
    await press(app, Key.TAB);
    await typeKeys(app, "09:30AM");
    assert.deepEqual(await timeAfter(app, "Date prévue *"), { value: "09:30", disabled: false });
    await press(app, Key.TAB);
    assert.equal((await focused(app)).name, "Date de réalisation");
    await typeKeys(app, "12/18/2027");
    assert.equal(await fieldValue(app, "Date de réalisation"), "2027-12-18");
    assert.deepEqual(await timeAfter(app, "Date de réalisation"), { value: "00:00", disabled: false });
    await screenshot(app, "action-form-typed-dates-1280x800");

    await pressButton(app, "Enregistrer", DIALOG);
    await waitForNoDialog(app);
    const saved = (await ok(app, "list_actions")).find((action) => action.title === "Appel Curie");
    assert.equal(saved.scheduledDate, await localIso(app, 2027, 12, 17, 9, 30));
    assert.equal(saved.completedDate, await localIso(app, 2027, 12, 18, 0, 0));

    await editRow(app, "Appel Curie");
    assert.equal(await fieldValue(app, "Date prévue"), "2027-12-17");
    assert.equal(await fieldValue(app, "Date de réalisation"), "2027-12-18");
    await screenshot(app, "action-form-typed-dates-saved-1280x800");
    await press(app, Key.ESCAPE);
    await waitForNoDialog(app);
  });

  test("a year, then a day, typed over a stored date change that part only", async () => {
    await goTo(app, "/actions");
    await editRow(app, "Relance Joliot");
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    // Tab goes on from the month to the day and the year; Shift+Tab goes back.
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    await typeKeys(app, "2028");
    assert.equal(await fieldValue(app, "Date prévue"), "2028-03-15");
    await press(app, Key.SHIFT, Key.TAB);
    await typeKeys(app, "05");
    assert.equal(await fieldValue(app, "Date prévue"), "2028-03-05");
    assert.deepEqual(await timeAfter(app, "Date prévue *"), { value: "10:30", disabled: false });

    await pressButton(app, "Enregistrer", DIALOG);
    await waitForNoDialog(app);
    const saved = await ok(app, "get_action", { id: stored.id });
    assert.equal(saved.scheduledDate, await localIso(app, 2028, 3, 5, 10, 30));
  });

  test("an emptied required date stops the save with the message of every required field", async () => {
    await openAddFormByKeys(app, "/actions", "Ajouter Action");
    await typeKeys(app, "Sans date");
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    for (const key of [Key.BACKSPACE, Key.TAB, Key.BACKSPACE, Key.TAB, Key.BACKSPACE]) await press(app, key);
    assert.equal(await fieldValue(app, "Date prévue"), "");

    await pressButton(app, "Enregistrer", DIALOG);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await dialogOpen(app), true, "the form stays open");
    const stopped = await app.session.execute(
      `const field = document.activeElement;
       return { name: field.labels?.[0]?.innerText.trim(), message: field.validationMessage };`,
    );
    assert.deepEqual(stopped, { name: "Date prévue *", message: "Veuillez renseigner ce champ." });
    await screenshot(app, "action-form-date-required-1280x800");
    assert.equal((await ok(app, "list_actions")).some((action) => action.title === "Sans date"), false);
    await press(app, Key.ESCAPE);
    await waitForNoDialog(app);
  });
});
