import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create, localDayKey, localMoment } from "./records.js";
import { clickText, dayCells, goTo, waitForFieldValue, waitForNoText, waitForText } from "./ui.js";

// What the dashboard shows, read from the page: the four counters, the circle tiles, the
// warning cards and the two lists. Texts are read as written (the labels are upper-cased by
// their style only).
function readDashboard(app) {
  return app.session.execute(
    `const main = document.querySelector("main");
     return {
       counters: ["/people", "/company", "/actions", "/projects"].map((href) => main.querySelector('a[href="' + href + '"]')?.lastElementChild?.textContent),
       circles: [...main.querySelectorAll("section button")].map((tile) => [...tile.children].map((line) => line.textContent)),
       cards: [...main.querySelectorAll(".border-l-4")].map((card) => [...card.children].map((line) => line.textContent)),
       lists: [...main.querySelectorAll("section.card")].map((list) => ({
         title: list.querySelector("h2").textContent,
         rows: [...list.querySelectorAll("li a")].map((link) => link.textContent),
         empty: list.querySelector(":scope > p")?.textContent ?? null,
       })),
     };`,
  );
}

// The figures have arrived once the circle tiles are drawn.
const dashboardShown = (app) =>
  app.session.waitFor(`return document.querySelectorAll("main section button").length === 4`, {
    message: "the dashboard's figures",
  });

// Opens the dashboard afresh: it reads its card settings each time it mounts.
const showDashboard = async (app) => {
  await goTo(app, "/guide");
  await goTo(app, "/");
  await dashboardShown(app);
};

describe("the dashboard in the real window, in Paris", () => {
  let app;
  before(async () => {
    app = await launchApp(undefined, { env: { TZ: "Europe/Paris" } });
  });
  after(() => closeApp(app));

  test("on an empty database: every counter and circle at 0, both lists empty, no warning", async () => {
    await dashboardShown(app);
    assert.deepEqual(await readDashboard(app), {
      counters: ["0", "0", "0", "0"],
      circles: [1, 2, 3, 4].map((circle) => [`Cercle ${circle}`, "0"]),
      cards: [],
      lists: [
        { title: "Actions à venir (7 jours)", rows: [], empty: "Rien à afficher" },
        { title: "Actions en retard", rows: [], empty: "Rien à afficher" },
      ],
    });
  });

  describe("on a seeded database", () => {
    let tomorrowKey;
    before(async () => {
      tomorrowKey = await localDayKey(app, 1);
      const seeds = [
        { title: "Relancer Ana", scheduledDate: await localMoment(app, -3, 10) },
        { title: "Café demain", scheduledDate: await localMoment(app, 1, 10) },
        // 00:30 the day after tomorrow in Paris, still tomorrow in UTC.
        { title: "Minuit passé", scheduledDate: `${tomorrowKey}T23:30:00.000Z` },
        { title: "Déjà fait", scheduledDate: await localMoment(app, 2, 10), status: "done" },
        { title: "Fini hier", scheduledDate: await localMoment(app, -1, 10), status: "done" },
      ];
      for (let lot = 1; lot <= 5; lot++) seeds.push({ title: `Lot ${lot}`, scheduledDate: await localMoment(app, 3, 8 + lot) });
      for (const seed of seeds) await create(app, "action", seed);
      await app.session.refresh();
      await app.waitForApp();
      await waitForText(app, "Relancer Ana");
    });

    test("an overdue to-do makes the red card and is listed; done actions are in no list", async () => {
      const { counters, cards, lists } = await readDashboard(app);
      assert.deepEqual(counters, ["0", "0", "10", "0"]);
      assert.deepEqual(cards, [["Actions en retard", "1"]]);
      assert.deepEqual(lists[1], { title: "Actions en retard", rows: ["Relancer Ana"], empty: null });
      assert.equal(lists[0].title, "Actions à venir (7 jours)");
      assert.deepEqual(
        [...lists[0].rows].sort(),
        ["Café demain", "Lot 1", "Lot 2", "Lot 3", "Lot 4", "Lot 5", "Minuit passé"],
      );
    });

    test("the strip files open actions on their local day: tomorrow second, five as three and +2, no done one", async () => {
      const cells = await dayCells(app);
      assert.equal(cells.length, 14);
      assert.equal(cells[0].today, true);
      assert.equal(cells[1].day, tomorrowKey);
      const titles = cells.map((cell) => cell.links.map((link) => link.text));
      assert.deepEqual(titles[1], ["Café demain"]);
      assert.deepEqual(titles[2], ["Minuit passé"]);
      assert.equal(titles[3].length, 3);
      assert.ok(titles[3].every((title) => title.startsWith("Lot ")));
      assert.deepEqual(cells[3].notes, ["+2"]);
      assert.ok(!titles.flat().some((title) => title === "Déjà fait" || title === "Fini hier"));
      assert.ok(cells[1].links[0].href.startsWith("/actions/"));
    });

    test("with the overdue setting at \"false\", neither the red card nor its list is shown", async () => {
      const set = (value) => app.invoke("set_setting", { key: "dashboard_show_overdue", value });
      assert.equal((await set("false")).ok, true);
      try {
        await showDashboard(app);
        await waitForNoText(app, "Relancer Ana");
        const { cards, lists } = await readDashboard(app);
        assert.deepEqual(cards, []);
        assert.deepEqual(lists.map((list) => list.title), ["Actions à venir (7 jours)"]);
      } finally {
        await set("true");
      }
      await showDashboard(app);
      await waitForText(app, "Relancer Ana");
    });

    test("the tile of circle 3 opens the people list with circle 3 as its filter", async () => {
      await clickText(app, "Cercle 3", "main button", { firstLine: true });
      await app.session.waitFor(`return location.pathname === "/people"`, { message: "the people list" });
      await waitForFieldValue(app, "Cercle de relation", "3");
    });
  });
});
