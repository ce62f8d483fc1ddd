import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { App, makeUserFolders, removeFolders } from "./harness.js";
import { clickText, waitForNoText, waitForText } from "./ui.js";
import { markerInstaller, UpdateFeed } from "./updateFeed.js";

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
        `return [...document.querySelectorAll(${JSON.stringify(BANNER + " button")})].map((button) => button.disabled)`,
      );
      assert.deepEqual(buttons, [true, true], "both buttons wait while the download runs");

      feed.resumeDownloads();
      for (let waited = 0; !fs.existsSync(marker); waited += 100) {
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
});
