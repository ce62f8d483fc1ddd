// The search opened over a form by Ctrl+K, left by keyboard in the real window: Tab and
// Shift+Tab lead from its ends back to the form's field, whose values stay.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create } from "./records.js";
import { fieldValue, focused, openAddFormByKeys, press, setWindowSize, typeKeys } from "./ui.js";
import { Key } from "./webdriver.js";

const SEARCH = 'dialog[open][aria-label="Rechercher"]';

const searchOpen = (app) => app.session.execute(`return !!document.querySelector(${JSON.stringify(SEARCH)})`);

describe("the search over a form, left by keyboard", () => {
  let app;
  before(async () => {
    app = await launchApp();
    await create(app, "company", { name: "Institut du Radium" });
    await create(app, "company", { name: "Radium Belge" });
  });
  after(() => closeApp(app));

  test("Shift+Tab from the box and Tab past the last hit give the form its field back, values kept", async () => {
    await setWindowSize(app, 1280, 800);
    await openAddFormByKeys(app, "/people", "Ajouter Personne");
    await typeKeys(app, "Eva");
    await press(app, Key.TAB);
    await typeKeys(app, "Curie");
    const field = await focused(app);
    assert.equal(field.name, "Nom *");

    await press(app, Key.CONTROL, "k");
    assert.equal(await searchOpen(app), true);
    assert.equal((await focused(app)).name, "Rechercher");
    await press(app, Key.SHIFT, Key.TAB);
    assert.equal(await searchOpen(app), false);
    assert.deepEqual(await focused(app), field);

    await press(app, Key.CONTROL, "k");
    await typeKeys(app, "radium");
    await app.session.waitFor(
      `return [...document.querySelectorAll(${JSON.stringify(SEARCH)} + " button")].length === 2`,
      { message: "the two hits" },
    );
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    const onLastHit = await app.session.execute(
      `return document.activeElement === [...document.querySelectorAll(${JSON.stringify(SEARCH)} + " button")].at(-1)`,
    );
    assert.equal(onLastHit, true);
    assert.equal(await searchOpen(app), true);
    await press(app, Key.TAB);
    assert.equal(await searchOpen(app), false);
    assert.deepEqual(await focused(app), field);
    assert.equal(await fieldValue(app, "Prénom"), "Eva");
    assert.equal(await fieldValue(app, "Nom"), "Curie");

    // Escape still closes the search and the form together.
    await press(app, Key.CONTROL, "k");
    await press(app, Key.ESCAPE);
    await app.session.waitFor(`return !document.querySelector("dialog[open]")`, { message: "both to close" });
  });
});
