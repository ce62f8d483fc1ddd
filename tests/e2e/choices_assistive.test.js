// The record choices as a keyboard-only user and a screen-reader user meet them in the real
// window: where the focus goes when a chosen person is removed, and what the engine tells
// assistive technology of a choice, its list, its options and its chips.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create } from "./records.js";
import { chipTexts, closeForm, exposed, fillField, focusField, focusMultiChoice, goTo, openAddForm, press } from "./ui.js";
import { Key } from "./webdriver.js";

// Far more persons than a list box draws at once.
const PERSONS = 300;
const personName = (index) => `Personne ${String(index).padStart(3, "0")}`;

// The focused element as a user sees it: its tag and its visible text.
const focusedText = (app) =>
  app.session.execute(
    `const element = document.activeElement;
     return { tag: element?.tagName.toLowerCase() ?? null, text: element?.innerText?.trim() ?? "" };`,
  );

// A selector for the option the focused filter box or list makes active.
const activeOption = async (app) =>
  `[id="${await app.session.execute(`return document.activeElement.getAttribute("aria-activedescendant")`)}"]`;

describe("the record choices for keyboard and screen-reader users", () => {
  let app;
  before(async () => {
    app = await launchApp();
    for (let from = 0; from < PERSONS; from += 50) {
      await Promise.all(
        Array.from({ length: 50 }, (_, index) =>
          create(app, "person", { firstName: "Personne", lastName: String(from + index).padStart(3, "0") }),
        ),
      );
    }
    await app.session.refresh(); // the records were made behind the page's back
    await app.waitForApp();
  });
  after(() => closeApp(app));

  test("a chip removed by Enter or Space hands the focus to the next chip, else the one before, else the filter box", async () => {
    await goTo(app, "/actions");
    await openAddForm(app, "Ajouter Action");
    await fillField(app, "Titre", "Déjeuner");
    // The recipients follow the discussion type: Tab reaches their filter box, then their list.
    await focusField(app, "Type de discussion");
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    await press(app, Key.SPACE);
    for (let step = 1; step <= 2; step++) {
      await press(app, Key.ARROW_DOWN);
      await press(app, Key.SPACE);
    }
    assert.deepEqual(await chipTexts(app, "Destinataires"), [personName(0), personName(1), personName(2)]);
    // Back past the filter box to the chips: the last, then the middle one.
    await press(app, Key.SHIFT, Key.TAB);
    await press(app, Key.SHIFT, Key.TAB);
    await press(app, Key.SHIFT, Key.TAB);
    assert.deepEqual(await focusedText(app), { tag: "button", text: personName(1) });

    await press(app, Key.ENTER);
    assert.deepEqual(await chipTexts(app, "Destinataires"), [personName(0), personName(2)]);
    assert.deepEqual(await focusedText(app), { tag: "button", text: personName(2) }, "the next chip");
    await press(app, Key.SPACE);
    assert.deepEqual(await chipTexts(app, "Destinataires"), [personName(0)]);
    assert.deepEqual(await focusedText(app), { tag: "button", text: personName(0) }, "the chip before");
    await press(app, Key.ENTER);
    assert.deepEqual(await chipTexts(app, "Destinataires"), []);
    assert.deepEqual(await exposed(app, ":focus"), { role: "combobox", name: "Destinataires", expanded: "true" });
    // The keyboard goes on from there: Tab into the list, where the option last ticked is active.
    await press(app, Key.TAB);
    await press(app, Key.SPACE);
    assert.deepEqual(await chipTexts(app, "Destinataires"), [personName(2)]);
    await closeForm(app);
  });

  test("a choice, its list, its options and its chips are named and placed for assistive technology", async (t) => {
    const heard = {};
    await goTo(app, "/people");
    await openAddForm(app, "Ajouter Personne");

    // A choice of one record: a button named by its label and its value, that opens a list box.
    await focusField(app, "Manager direct");
    heard.choice = await exposed(app, ":focus");
    assert.deepEqual(heard.choice, { role: "button", name: "Manager direct —", expanded: "false", haspopup: "listbox" });
    await press(app, Key.ENTER);
    heard.openFilter = await exposed(app, ":focus");
    assert.deepEqual(heard.openFilter, { role: "combobox", name: "Manager direct", expanded: "true" });
    const controlled = await app.session.execute(
      `const button = [...document.querySelectorAll("button[aria-haspopup=listbox]")].find((element) => element.getAttribute("aria-expanded") === "true");
       return document.getElementById(button.getAttribute("aria-controls"))?.getAttribute("role") ?? null;`,
    );
    assert.equal(controlled, "listbox", "the button names the list it opens");
    await press(app, Key.TAB);
    heard.openList = await exposed(app, ":focus");
    assert.deepEqual(heard.openList, { role: "listbox", name: "Manager direct" });
    // "—" first, then every person: the options tell their place among all 301.
    await press(app, Key.ARROW_DOWN);
    await press(app, Key.ARROW_DOWN);
    heard.option = await exposed(app, await activeOption(app));
    assert.deepEqual(heard.option, {
      role: "option",
      name: personName(1),
      selected: "false",
      posinset: "3",
      setsize: String(PERSONS + 1),
    });
    await press(app, Key.ENTER);
    heard.chosen = await exposed(app, ":focus");
    assert.deepEqual(heard.chosen, {
      role: "button",
      name: `Manager direct ${personName(1)}`,
      expanded: "false",
      haspopup: "listbox",
    });
    await closeForm(app);

    // A choice of several records: its filter box and list are named by its heading, a chip by
    // what pressing it does.
    await goTo(app, "/actions");
    await openAddForm(app, "Ajouter Action");
    await focusMultiChoice(app, "Destinataires");
    heard.filter = await exposed(app, ":focus");
    assert.deepEqual(heard.filter, { role: "combobox", name: "Destinataires", expanded: "true" });
    await press(app, Key.TAB);
    heard.list = await exposed(app, ":focus");
    assert.deepEqual(heard.list, { role: "listbox", name: "Destinataires" });
    await press(app, Key.END);
    await press(app, Key.SPACE);
    heard.lastOption = await exposed(app, await activeOption(app));
    assert.deepEqual(heard.lastOption, {
      role: "option",
      name: personName(PERSONS - 1),
      selected: "true",
      posinset: String(PERSONS),
      setsize: String(PERSONS),
    });
    await press(app, Key.SHIFT, Key.TAB);
    await press(app, Key.SHIFT, Key.TAB);
    heard.chip = await exposed(app, ":focus");
    assert.deepEqual(heard.chip, { role: "button", name: `Retirer ${personName(PERSONS - 1)}` });
    await closeForm(app);
    t.diagnostic(JSON.stringify(heard));
  });
});
