import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { App, makeUserFolders, removeFolders } from "./harness.js";
import { create } from "./records.js";
import {
  clickText,
  exposed,
  focusByText,
  goTo,
  press,
  screenshot,
  setWindowSize,
  settled,
  spokenFocus,
  waitForNoText,
  waitForText,
} from "./ui.js";
import { markerInstaller, UpdateFeed } from "./updateFeed.js";
import { Key } from "./webdriver.js";

const OFFER = "La version 1.3.0 est disponible";
const BANNER = "div.fixed.bottom-4";

describe("the update banner with a loopback feed", () => {
  let feed;
  let folders;
  let marker;
  before(async () => {
    folders = makeUserFolders();
    feed = await UpdateFeed.start(path.join(folders.root, "feed"));
    marker = path.join(folders.root, "installer-ran");
  });
  after(async () => {
    await feed?.stop();
    await removeFolders(folders);
  });

  // A program on the test's folders that asks the test's feed.
  const launch = () => App.launch(folders, { env: feed.env() });

  test("a signed update shows its progress, then its installer runs and the program ends", async () => {
    feed.offer("1.3.0", markerInstaller(marker));
    const app = await launch();
    try {
      await app.waitForApp();
      // The shell reads the status at mount and again five seconds later.
      await waitForText(app, OFFER, { within: BANNER, timeout: 10000 });

      feed.pauseDownloads();
      await clickText(app, "Mettre à jour");
      await waitForText(app, "Téléchargement de la mise à jour… 50 %", { within: BANNER });
      const buttons = await app.session.execute(
        `return [...document.querySelectorAll(${JSON.stringify(BANNER + " button")})].map((button) => button.getAttribute("aria-disabled"))`,
      );
      assert.deepEqual(buttons, ["true", "true"], "both buttons wait while the download runs");

      feed.resumeDownloads();
      // The installer makes the file, then writes it.
      const written = () => fs.existsSync(marker) && fs.readFileSync(marker, "utf8") !== "";
      for (let waited = 0; !written(); waited += 100) {
        if (waited > 20000) throw new Error("the installer did not run");
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.equal(fs.readFileSync(marker, "utf8"), "installed\n");
    } finally {
      // The program has ended on its own: the session goes with it.
      await app.close().catch(() => {});
    }
  });

  test("a version of ten thousand characters leaves the banner's buttons in the window", async () => {
    const version = `1.3.0-${"a".repeat(10000)}`;
    feed.offer(version, markerInstaller(marker));
    const app = await launch();
    try {
      await app.waitForApp();
      await waitForText(app, "La version 1.3.0-aaaa", { within: BANNER, timeout: 10000 });
      const outside = await app.session.execute(`
        return [...document.querySelectorAll(${JSON.stringify(BANNER + " button")})]
          .map((button) => button.getBoundingClientRect())
          .filter((box) => box.left < 0 || box.top < 0 || box.right > innerWidth || box.bottom > innerHeight)
          .length`);
      assert.equal(outside, 0, "both buttons are inside the window");

      await clickText(app, "Dismiss");
      assert.equal(await app.session.execute(`return document.querySelector(${JSON.stringify(BANNER)})`), null);
    } finally {
      await app.close();
    }
  });

  test("a bad signature fails with the log's path; a retry that finds nothing says so; × hides until the next start", async () => {
    feed.offer("1.3.0", markerInstaller(marker), { badSignature: true });
    let app = await launch();
    try {
      await app.waitForApp();
      await waitForText(app, OFFER, { within: BANNER, timeout: 10000 });
      await clickText(app, "Mettre à jour");
      await waitForText(app, "Échec de la mise à jour : updater: ", { within: BANNER });
      const logPath = path.join(folders.data, "com.lumevrin.lumevrin", "logs", "updater.log");
      await waitForText(app, `Détails enregistrés dans ${logPath}`, { within: BANNER });
      assert.match(fs.readFileSync(logPath, "utf8"), /install: FAILED during signature verification: /);

      feed.offer("1.2.1", markerInstaller(marker));
      await clickText(app, "Réessayer");
      await waitForText(app, "Échec de la mise à jour : Vous êtes à jour", { within: BANNER });

      await clickText(app, "Dismiss");
      await waitForNoText(app, "Échec de la mise à jour");
      assert.equal(await app.session.execute(`return document.querySelector(${JSON.stringify(BANNER)})`), null);
    } finally {
      await app.close();
    }

    feed.offer("1.3.0", markerInstaller(marker));
    app = await launch();
    try {
      await app.waitForApp();
      await waitForText(app, OFFER, { within: BANNER, timeout: 10000 });
    } finally {
      await app.close();
    }
  });

  // Tab from the page area until the focus enters the banner: the names of the stops on the way.
  const tabIntoBanner = async (app) => {
    await app.session.execute("document.querySelector('main').focus()");
    const stops = [];
    for (;;) {
      await press(app, Key.TAB);
      if (await app.session.execute(`return !!document.activeElement.closest(${JSON.stringify(BANNER)})`)) return stops;
      stops.push((await exposed(app, ":focus")).name);
      assert.ok(stops.length < 200, "Tab reaches the banner");
    }
  };

  test("by keys, the focus stays in the banner while it downloads and after a failure, and the dismiss gives it back", async () => {
    feed.offer("1.3.0", markerInstaller(marker), { badSignature: true });
    const app = await launch();
    try {
      await app.waitForApp();
      await goTo(app, "/people");
      await waitForText(app, OFFER, { within: BANNER, timeout: 10000 });
      const stops = await tabIntoBanner(app);
      assert.ok(stops.length > 0);
      assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: "Mettre à jour" });

      feed.pauseDownloads();
      await press(app, Key.ENTER);
      await waitForText(app, "Téléchargement de la mise à jour… 50 %", { within: BANNER });
      assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: "Mettre à jour" });
      assert.equal(await app.session.execute("return document.activeElement.getAttribute('aria-disabled')"), "true");

      feed.resumeDownloads();
      await waitForText(app, "Échec de la mise à jour : updater: ", { within: BANNER });
      assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: "Réessayer" });
      const spoken = await settled(spokenFocus, (answer) => answer?.name === "Réessayer");
      assert.deepEqual({ role: spoken.role, name: spoken.name, enabled: spoken.enabled }, { role: "push button", name: "Réessayer", enabled: true });
      await screenshot(app, "update-banner-failed-focused");

      await press(app, Key.TAB);
      assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: "Dismiss" });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !document.querySelector(${JSON.stringify(BANNER)})`, { message: "the banner gone" });
      // Back on the last stop before the banner, which the next Tab leaves as before.
      assert.equal((await exposed(app, ":focus")).name, stops.at(-1));
    } finally {
      await app.close();
    }
  });

  test("at 1024×640 every Tab stop of the menu, a list and the settings can be shown clear of the banner", async () => {
    feed.offer("1.3.0", markerInstaller(marker));
    const app = await launch();
    try {
      await app.waitForApp();
      await setWindowSize(app, 1024, 640);
      await Promise.all(Array.from({ length: 30 }, (_, index) => create(app, "person", { firstName: "Zoé", lastName: `Zed ${index}` })));
      // Created behind the page's back: a reload forgets the lists it holds.
      await app.session.refresh();
      await app.waitForApp();
      // The Tab stops, from the search box through the menu and the page, that overlap the card
      // once the focus has brought them into view.
      const coveredStops = async () => {
        await app.session.execute("document.querySelector('aside input').focus()");
        const covered = [];
        let stops = 0;
        for (;;) {
          const overlap = await app.session.execute(`
            const element = document.activeElement;
            const card = document.querySelector(${JSON.stringify(BANNER)});
            if (card.contains(element)) return null;
            // The page area holds the card's corner; what it shows is walked next.
            if (element.tagName === "MAIN") return "";
            const box = element.getBoundingClientRect();
            const cardBox = card.getBoundingClientRect();
            const clear = box.bottom <= cardBox.top || box.top >= cardBox.bottom || box.right <= cardBox.left || box.left >= cardBox.right;
            return clear ? "" : (element.getAttribute("aria-label") || element.innerText || element.tagName).trim().slice(0, 40);`);
          if (overlap === null) return { covered, stops };
          if (overlap !== "") covered.push(overlap);
          stops += 1;
          assert.ok(stops < 300, "Tab reaches the banner");
          await press(app, Key.TAB);
        }
      };
      for (const [path, text] of [
        ["/settings", "1.2.1"],
        ["/people", "Zoé Zed"],
      ]) {
        await goTo(app, path);
        await waitForText(app, text, { within: "main" });
        await waitForText(app, OFFER, { within: BANNER, timeout: 10000 });
        const { covered, stops } = await coveredStops();
        assert.ok(stops > 20, `${path}: ${stops} stops walked`);
        assert.deepEqual(covered, [], `${path}: the stops under the banner`);
      }
      await screenshot(app, "update-banner-room-1024x640");
    } finally {
      await app.close();
    }
  });
});
