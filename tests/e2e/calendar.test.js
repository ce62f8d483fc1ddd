import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, localDayKey, localMoment } from "./records.js";
import { clickText, dayCells, focusByText, focusRing, goTo, press, waitForText } from "./ui.js";
import { Key } from "./webdriver.js";

const periodLabel = (app) =>
  app.session.execute(`return document.querySelector('main [data-step="previous"]').nextElementSibling.textContent`);

// Shows the calendar in the given mode, with its actions loaded.
async function showCalendar(app, mode = "month") {
  await goTo(app, "/guide");
  await goTo(app, "/calendar");
  await app.session.click(`main [data-mode="${mode}"]`);
  await app.session.waitFor(`return document.querySelectorAll("main [data-day]").length === ${mode === "month" ? 42 : 7}`, {
    message: `the ${mode} grid`,
  });
}

const titlesOn = (cells, day) => cells.find((cell) => cell.day === day)?.links ?? [];

describe("the calendar in the real window, in Paris", () => {
  let app;
  let today;
  let call;
  before(async () => {
    app = await launchApp(undefined, { env: { TZ: "Europe/Paris" } });
    today = await localDayKey(app, 0);
    call = await create(app, "action", { title: "Appel Ana", scheduledDate: await localMoment(app, 0, 9) });
    await create(app, "action", { title: "Mail Bruno", scheduledDate: await localMoment(app, 0, 10), status: "in progress" });
    await create(app, "action", { title: "Réunion Chloé", scheduledDate: await localMoment(app, 0, 11) });
    await create(app, "action", { title: "Minuit à Paris", scheduledDate: "2024-03-15T23:30:00.000Z" });
    // The dashboard cached the empty action list before the seeds went in behind its back.
    await app.session.refresh();
    await app.waitForApp();
  });
  after(() => closeApp(app));

  test("three actions on one day: two titles and +1 in the month, all three in the week", async () => {
    await showCalendar(app, "month");
    let cells = await dayCells(app);
    const todayCell = cells.find((cell) => cell.day === today);
    assert.equal(todayCell.today, true);
    assert.equal(todayCell.links.length, 2);
    assert.deepEqual(todayCell.notes, ["+1"]);

    await app.session.click('main [data-mode="week"]');
    await app.session.waitFor(`return document.querySelectorAll("main [data-day]").length === 7`);
    cells = await dayCells(app);
    const week = titlesOn(cells, today);
    assert.deepEqual(week.map((link) => link.text).sort(), ["Appel Ana", "Mail Bruno", "Réunion Chloé"]);
    assert.match(week.find((link) => link.text === "Mail Bruno").className, /text-blue-700/);
    assert.equal(week.find((link) => link.text === "Appel Ana").href, `/actions/${call.id}`);
  });

  test("an action moved to done turns green", async () => {
    const done = await app.invoke("update_action", { id: call.id, input: { ...call, status: "done" } });
    assert.equal(done.ok, true, JSON.stringify(done));
    await app.session.refresh();
    await app.waitForApp();
    await showCalendar(app, "week");
    const link = titlesOn(await dayCells(app), today).find((entry) => entry.text === "Appel Ana");
    assert.match(link.className, /text-green-700/);
  });

  test("an action stored at 23:30 UTC shows on the next day, where it is already past midnight", async () => {
    await showCalendar(app, "month");
    for (let step = 0; step < 240 && (await periodLabel(app)) !== "mars 2024"; step++) {
      await app.session.click('main [data-step="previous"]');
    }
    assert.equal(await periodLabel(app), "mars 2024");
    const cells = await dayCells(app);
    assert.deepEqual(titlesOn(cells, "2024-03-16").map((link) => link.text), ["Minuit à Paris"]);
    assert.deepEqual(titlesOn(cells, "2024-03-15"), []);
    await clickText(app, "Aujourd'hui");
    assert.equal((await dayCells(app)).some((cell) => cell.day === today && cell.today), true);
  });

  test("a faded day of another month shows a focused link and its ring at full strength", async () => {
    const firstOfNextMonth = await app.session.execute(
      `const moment = new Date(); moment.setMonth(moment.getMonth() + 1, 1); moment.setHours(12, 0, 0, 0); return moment.toISOString();`,
    );
    await create(app, "action", { title: "Mois suivant", scheduledDate: firstOfNextMonth });
    await app.session.refresh();
    await app.waitForApp();
    await showCalendar(app, "month");
    // The opacity the element is drawn with: its own times that of every box around it.
    const strength = (element) =>
      app.session.execute(
        `let opacity = 1;
         for (let box = ${element}; box; box = box.parentElement) opacity *= Number(getComputedStyle(box).opacity);
         return opacity;`,
      );
    const link = `[...document.querySelectorAll("main [data-day] a")].find((link) => link.textContent === "Mois suivant")`;
    assert.equal(await strength(link), 0.4, "the day of the next month is faded");
    // Reached by Tab, as the engine draws the ring for a focus the keyboard moved.
    await focusByText(app, "Mois suivant", { selector: "main a" });
    await press(app, Key.SHIFT, Key.TAB);
    await press(app, Key.TAB);
    assert.equal(await app.session.execute("return document.activeElement.textContent"), "Mois suivant");
    assert.equal(await strength("document.activeElement"), 1);
    assert.notEqual(await focusRing(app), null, "the focused link draws its ring");
    await app.session.execute("document.activeElement.blur()");
    assert.equal(await strength(link), 0.4, "the day fades again once the focus has left");
  });
});

const GUIDE_TITLES = {
  fr: ["Personnes", "Cercles de relation", "Entreprises", "Actions", "Projets", "Tags", "Tableau de bord", "Sauvegarde & Données", "Raccourcis clavier"],
  en: ["People", "Circles of Relation", "Companies", "Actions", "Projects", "Tags", "Dashboard", "Backup & Data", "Keyboard Shortcuts"],
};

const guideCards = (app) =>
  app.session.execute(
    `return [...document.querySelectorAll("main section.card")].map((card) => [card.querySelector("h2").textContent, card.querySelector("p").textContent])`,
  );

describe("the guide in the real window", () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(() => closeApp(app));

  test("shows every card in French and, after switching, in English", async () => {
    await goTo(app, "/guide");
    await waitForText(app, "Guide utilisateur", { within: "h1" });
    const french = await guideCards(app);
    assert.deepEqual(french.map(([title]) => title), GUIDE_TITLES.fr);
    assert.match(french[8][1], /^Appuyez sur Ctrl\+K/);

    await goTo(app, "/settings");
    await clickText(app, "English");
    await goTo(app, "/guide");
    await waitForText(app, "User Guide", { within: "h1" });
    const english = await guideCards(app);
    assert.deepEqual(english.map(([title]) => title), GUIDE_TITLES.en);
    assert.match(english[8][1], /^Press Ctrl\+K/);
    assert.ok(english.every(([, text], index) => text.length > 0 && text !== french[index][1]));
  });
});
