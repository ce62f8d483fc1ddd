// The seams the page tests use in place of the desktop: scripted native dialogs and a
// recording opener, present only under --automation.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { closeApp, launchApp } from "./harness.js";
import { clickText, goTo, waitForText } from "./ui.js";

describe("automation seams", () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(() => closeApp(app));

  test("dialogs answer in queue order, then cancel, and record their options", async () => {
    await app.answerDialogs("/tmp/a.csv", ["/tmp/b", "/tmp/c"]);
    const save = await app.invoke("plugin:dialog|save", { options: { defaultPath: "persons.csv" } });
    const open = await app.invoke("plugin:dialog|open", { options: { multiple: true } });
    const cancelled = await app.invoke("plugin:dialog|open", { options: {} });
    assert.deepEqual([save.value, open.value, cancelled.value], ["/tmp/a.csv", ["/tmp/b", "/tmp/c"], null]);
    const calls = await app.dialogCalls();
    assert.deepEqual(
      calls.map((call) => call.kind),
      ["save", "open", "open"],
    );
    assert.equal(calls[0].options.defaultPath, "persons.csv");
  });

  test("the opener records addresses in scope and still refuses the others", async () => {
    assert.equal((await app.invoke("plugin:opener|open_url", { url: "https://example.com/" })).ok, true);
    assert.equal((await app.invoke("plugin:opener|open_url", { url: "ftp://example.com/" })).ok, false);
    assert.deepEqual(await app.opened(), [{ kind: "url", target: "https://example.com/" }]);
  });

  test("the page helpers reach a page, press a button by its text and read the result", async () => {
    await goTo(app, "/settings");
    await waitForText(app, "Paramètres", { within: "h1" });
    await clickText(app, "English");
    await waitForText(app, "Settings", { within: "h1" });
    await clickText(app, "Français");
  });
});
