// The lists, the board, the calendar, the confirmation and the settings as a keyboard-only user
// and a screen-reader user meet them in the real window: where Tab goes, what shows the focus,
// and what the engine tells assistive technology (WebDriver's computed names, AT-SPI's
// descriptions and live regions).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, localMoment } from "./records.js";
import {
  DIALOG,
  clickText,
  exposed,
  exposedAll,
  focusByText,
  focusField,
  focusRing,
  focused,
  goTo,
  liveRegions,
  openAddForm,
  press,
  pressButton,
  screenshot,
  setWindowSize,
  settled,
  spokenFocus,
  switchLanguage,
  waitForNoDialog,
  waitForText,
} from "./ui.js";
import { openSettingsWithUnreachableFeed } from "./updateFeed.js";
import { Key } from "./webdriver.js";

// More cards than a column draws at once.
const CARDS = 12;
const cardTitle = (index) => `Carte ${String(index).padStart(2, "0")}`;

// Focuses the element `css` finds whose text is `text`: where a keyboard walk starts.
const focusOn = (app, css, text) =>
  app.session.execute(
    `[...document.querySelectorAll(arguments[0])].find((element) => element.innerText.trim() === arguments[1]).focus()`,
    css,
    text,
  );

describe("lists, board, calendar and confirmation by keyboard and screen reader", () => {
  let app;
  before(async () => {
    app = await launchApp();
    await setWindowSize(app, 1280, 800);
    await create(app, "person", { firstName: "Marie", lastName: "Dupont" });
    // Two pages of persons, all after her.
    await Promise.all(Array.from({ length: 30 }, (_, index) => create(app, "person", { firstName: "Zoé", lastName: `Zed ${index}` })));
    // A column shows the latest made first.
    for (let index = CARDS - 1; index >= 0; index--) await create(app, "action", { title: cardTitle(index) });
    await create(app, "action", { title: "Suivi Bruno", status: "in progress" });
    await create(app, "action", { title: "Appel Ana", status: "done", scheduledDate: await localMoment(app, 0, 10) });
    await app.session.execute("localStorage.setItem('actions.viewMode', 'kanban')");
    // Created behind the page's back: a reload forgets the lists it holds.
    await app.session.refresh();
    await app.waitForApp();
  });
  after(() => closeApp(app));

  test("the board: Tab goes from card to card with no stop on a column, and a focused card shows its named buttons", async () => {
    await goTo(app, "/actions");
    await app.session.waitFor(`return !!document.querySelector('section[data-status="to do"] [data-action-id]')`, {
      message: "the board",
    });
    // Back from the first card's title, the control before the board comes: the column is no stop.
    await focusOn(app, "main a", cardTitle(0));
    await press(app, Key.SHIFT, Key.TAB);
    assert.equal(await app.session.execute("return document.activeElement.closest('section[data-status]')"), null);
    assert.notEqual((await focused(app)).name, "");
    await press(app, Key.TAB);
    assert.deepEqual(await exposed(app, ":focus"), { role: "link", name: cardTitle(0) });

    await press(app, Key.TAB);
    assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: `Modifier ${cardTitle(0)}` });
    // Shown while the card holds the focus, with the focus's ring on it.
    assert.equal(await app.session.execute("return getComputedStyle(document.activeElement.parentElement).opacity"), "1");
    assert.notEqual(await focusRing(app), null);
    await screenshot(app, "board-card-button-focused-1280x800");
    await press(app, Key.TAB);
    assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: `Supprimer ${cardTitle(0)}` });
    await press(app, Key.TAB);
    assert.deepEqual(await exposed(app, ":focus"), { role: "link", name: cardTitle(1) });
    // The other cards keep their buttons hidden.
    assert.equal(
      await app.session.execute(
        `return getComputedStyle(document.querySelector('[data-action-id] button[title="Modifier"]').parentElement).opacity`,
      ),
      "0",
    );

    // To the column's last card, not drawn until then, and on from it to the next column.
    await press(app, Key.END);
    assert.deepEqual(await exposed(app, ":focus"), { role: "link", name: cardTitle(CARDS - 1) });
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    await press(app, Key.TAB);
    assert.deepEqual(await exposed(app, ":focus"), { role: "link", name: "Suivi Bruno" });
  });

  test("a list's rows name their record on their buttons, and its pager names its steps, in both languages", async () => {
    const rowButtons = async () =>
      (await exposedAll(app, "tbody tr:first-child button")).map(({ role, name }) => ({ role, name }));
    const pager = async () => (await exposedAll(app, "main nav button")).map(({ name }) => name);
    await goTo(app, "/people");
    await waitForText(app, "Marie Dupont", { within: "table" });
    assert.deepEqual(await rowButtons(), [
      { role: "button", name: "Modifier Marie Dupont" },
      { role: "button", name: "Supprimer Marie Dupont" },
    ]);
    assert.deepEqual(await app.session.execute(`return [...document.querySelectorAll("tbody tr:first-child button")].map((b) => b.title)`), [
      "Modifier",
      "Supprimer",
    ]);
    assert.deepEqual(await pager(), ["Page précédente", "1", "2", "Page suivante"]);

    await switchLanguage(app, "English", "Settings");
    try {
      await goTo(app, "/people");
      await waitForText(app, "Marie Dupont", { within: "table" });
      assert.deepEqual(await rowButtons(), [
        { role: "button", name: "Edit Marie Dupont" },
        { role: "button", name: "Delete Marie Dupont" },
      ]);
      assert.deepEqual(await pager(), ["Previous page", "1", "2", "Next page"]);
    } finally {
      await switchLanguage(app, "Français", "Paramètres");
    }
  });

  test("the pager pressed by Enter to either end keeps the focus on its arrow, read as unavailable, and Tab goes on from it", async () => {
    await goTo(app, "/people");
    await waitForText(app, "Marie Dupont", { within: "table" });
    const PAGER = "document.querySelector('main nav')";
    const stopAfterPresses = async (arrow, count) => {
      await focusByText(app, arrow, { within: PAGER });
      for (let step = 0; step < 3; step++) await press(app, Key.ENTER);
      await waitForText(app, count, { within: "main nav" });
      assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: arrow });
      assert.equal(await app.session.execute("return document.activeElement.getAttribute('aria-disabled')"), "true");
      const spoken = await settled(spokenFocus, (answer) => answer?.name === arrow && answer.enabled === false);
      assert.deepEqual({ role: spoken.role, name: spoken.name, enabled: spoken.enabled }, { role: "push button", name: arrow, enabled: false });
    };

    await stopAfterPresses("Page suivante", "26–31 / 31");
    await screenshot(app, "pager-last-page-focused-1280x800");
    await press(app, Key.SHIFT, Key.TAB);
    assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: "2" });

    await stopAfterPresses("Page précédente", "1–25 / 31");
    await press(app, Key.TAB);
    assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: "1" });
  });

  test("the confirmation is described by its message, and Tab goes round its buttons only", async () => {
    await goTo(app, "/people");
    await waitForText(app, "Marie Dupont", { within: "table" });
    await app.session.execute(`document.querySelector('tbody tr:first-child button[title="Supprimer"]').focus()`);
    await press(app, Key.ENTER);
    await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the confirmation" });
    try {
      const spoken = await settled(spokenFocus, (answer) => answer?.name === "Confirmer");
      assert.deepEqual(spoken.dialog, { name: "Confirmer", description: "Supprimer cet élément ? Cette action est irréversible." });

      const stops = [];
      for (let step = 0; step < 4; step++) {
        const { role, name, inDialog } = await focused(app);
        stops.push({ role, name, inDialog });
        await press(app, Key.TAB);
      }
      assert.deepEqual(stops, [
        { role: "button", name: "Confirmer", inDialog: true },
        { role: "button", name: "Fermer", inDialog: true },
        { role: "button", name: "Annuler", inDialog: true },
        { role: "button", name: "Confirmer", inDialog: true },
      ]);
    } finally {
      await press(app, Key.ESCAPE);
      await waitForNoDialog(app);
    }
  });

  test("a focused native choice shows the same ring as a focused field, in a list's filters and in a form", async () => {
    await goTo(app, "/people");
    await waitForText(app, "Marie Dupont", { within: "table" });
    // The table's search box (the sidebar's has a ring of its own, around its row).
    await app.session.execute(`document.querySelector("main input.input").focus()`);
    const fieldRing = await focusRing(app);
    assert.notEqual(fieldRing, null);
    await press(app, Key.TAB);
    assert.equal(await app.session.execute("return document.activeElement.tagName"), "SELECT");
    assert.equal((await exposed(app, ":focus")).name, "Cercle de relation");
    assert.deepEqual(await focusRing(app), fieldRing);
    await screenshot(app, "filter-select-focused-1280x800");

    await openAddForm(app, "Ajouter Personne");
    try {
      await focusField(app, "Cercle de relation");
      assert.equal(await app.session.execute("return document.activeElement.tagName"), "SELECT");
      assert.deepEqual(await focusRing(app), fieldRing);
      await screenshot(app, "form-select-focused-1280x800");
    } finally {
      await press(app, Key.ESCAPE);
      await waitForNoDialog(app);
    }
  });

  test("the calendar describes an action's link by its day, and reads out the period it moves to", async () => {
    await goTo(app, "/calendar");
    await waitForText(app, "Appel Ana", { within: "main" });
    const fullDate = (offsetMonths, options) =>
      app.session.execute(
        `const date = new Date(); date.setDate(1); date.setMonth(date.getMonth() + arguments[0]);
         if (arguments[0] === 0) date.setTime(Date.now());
         return new Intl.DateTimeFormat("fr-FR", arguments[1]).format(date);`,
        offsetMonths,
        options,
      );
    await focusOn(app, "main button", "Aujourd'hui");
    await press(app, Key.TAB);
    const link = await settled(spokenFocus, (answer) => answer?.name === "Appel Ana");
    assert.deepEqual(
      { name: link.name, description: link.description },
      { name: "Appel Ana", description: await fullDate(0, { weekday: "long", day: "numeric", month: "long", year: "numeric" }) },
    );

    // Back to "Période suivante", pressed by Enter: the focus stays, the new month is read out.
    await press(app, Key.SHIFT, Key.TAB);
    await press(app, Key.SHIFT, Key.TAB);
    assert.equal((await focused(app)).name, "Période suivante");
    await press(app, Key.ENTER);
    const period = await fullDate(1, { month: "long", year: "numeric" });
    const regions = await settled(liveRegions, (answer) => answer.some((region) => region.text === period));
    assert.ok(
      regions.some((region) => region.live === "polite" && region.text === period),
      `a polite region reading ${period}: ${JSON.stringify(regions)}`,
    );
    assert.equal((await focused(app)).name, "Période suivante");
  });
});

describe("the settings page by keyboard and screen reader", () => {
  let app;
  before(async () => {
    app = await openSettingsWithUnreachableFeed();
  });
  after(() => closeApp(app));

  test("the update check keeps the focus on its button and reads its outcome out", async () => {
    await pressButton(app, "Vérifier les mises à jour");
    await waitForText(app, "Impossible de vérifier les mises à jour : ");
    assert.deepEqual(await focused(app).then(({ role, name }) => ({ role, name })), {
      role: "button",
      name: "Vérifier les mises à jour",
    });
    const regions = await settled(liveRegions, (answer) => answer.some((region) => region.text.startsWith("Impossible")));
    assert.ok(
      regions.some((region) => region.live === "polite" && region.text.startsWith("Impossible de vérifier les mises à jour : ")),
      JSON.stringify(regions),
    );
  });

  test("the save buttons name their card, and each backup's restore names its file", async () => {
    const named = async (text) =>
      (await exposedAll(app, "main button")).filter((button) => button.text === text).map(({ name }) => name);
    assert.deepEqual(await named("Enregistrer"), [
      "Enregistrer Rappels",
      "Enregistrer Emplacement de la base de données",
      "Enregistrer Sauvegardes",
    ]);
    await clickText(app, "Lancer une sauvegarde maintenant");
    await waitForText(app, "Sauvegarde effectuée");
    await clickText(app, "Voir les sauvegardes");
    await waitForText(app, "Sauvegardes disponibles");
    const restores = await named("Restaurer");
    assert.ok(restores.length > 0);
    for (const name of restores) assert.match(name, /^Restaurer lumevrin-.+\.db$/);
  });
});
