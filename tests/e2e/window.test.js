import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { App, closeApp, outputDir } from "./harness.js";

let app;
before(async () => {
  app = await App.launch();
});
after(() => closeApp(app));

test("the window opens at 1280 x 800 titled Lumevrin", async () => {
  const rect = await app.session.windowRect();
  assert.equal(rect.width, 1280);
  assert.equal(rect.height, 800);
  const native = await app.invoke("automation_window");
  assert.deepEqual(native, { ok: true, value: { title: "Lumevrin", width: 1280, height: 800 } });
});

test("the splash shows first, then the mounted app replaces it", async () => {
  await app.session.refresh();
  const splashAtLoad = await app.session.waitFor(
    "return document.readyState !== 'loading' && (document.getElementById('splash-title')?.textContent ?? 'gone')",
  );
  assert.equal(splashAtLoad, "Lumevrin CRM");
  await app.waitForApp();
  const navigation = await app.session.execute("return document.querySelector('#root nav, #root aside') !== null");
  assert.ok(navigation, "the shell's navigation is on screen");
  fs.mkdirSync(outputDir, { recursive: true });
  const file = path.join(outputDir, "window.png");
  fs.writeFileSync(file, await app.session.screenshot());
  assert.ok(fs.statSync(file).size > 1000, "a screenshot of the window was written");
});
