import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp, makeUserFolders } from "./harness.js";

let app;
before(async () => {
  const folders = makeUserFolders();
  // A folder where the database location file should be: the start falls back to the default
  // database, and reading the location later fails.
  fs.mkdirSync(path.join(folders.appConfig, "db_config.json"), { recursive: true });
  app = await launchApp(folders);
});
after(() => closeApp(app));

describe("commands from the page", () => {
  test("list_persons resolves with [] on a new database", async () => {
    assert.deepEqual(await app.invoke("list_persons"), { ok: true, value: [] });
  });

  test("a failing command rejects with its exact error text", async () => {
    assert.deepEqual(await app.invoke("get_custom_db_path"), {
      ok: false,
      value: "read db_config: Is a directory (os error 21)",
    });
  });

  test("an unknown command rejects with the not-found text", async () => {
    assert.deepEqual(await app.invoke("nope"), { ok: false, value: "Command nope not found" });
  });

  test("an ill-typed argument names the argument and the command", async () => {
    const answer = await app.invoke("set_custom_db_path", { path: 5 });
    assert.equal(answer.ok, false);
    assert.match(answer.value, /^invalid args `path` for command `set_custom_db_path`: /);
  });
});

describe("window facilities", () => {
  test("plugin:app|version gives the application's version", async () => {
    assert.deepEqual(await app.invoke("plugin:app|version"), { ok: true, value: "1.2.1" });
  });

  test("calls the window's grant does not hold are refused with the ACL text", async () => {
    for (const command of [
      "plugin:opener|reveal_item_in_dir",
      "plugin:window|set_size",
      "plugin:window|close",
      "plugin:window|set_decorations",
    ]) {
      assert.deepEqual(await app.invoke(command, {}), { ok: false, value: `Command ${command} not allowed by ACL` });
    }
  });

  test("a granted facility command the layer lacks answers like an unknown command", async () => {
    assert.deepEqual(await app.invoke("plugin:path|basename", { path: "/a/b" }), {
      ok: false,
      value: "Command plugin:path|basename not found",
    });
  });

  test("the opener opens only web, mail and telephone addresses", async () => {
    const answer = await app.invoke("plugin:opener|open_url", { url: "ftp://example.com/file" });
    assert.deepEqual(answer, { ok: false, value: "Not allowed to open url ftp://example.com/file" });
  });

  test("a body that is not JSON text is refused before it is read", async () => {
    const answer = await app.session.executeAsync(
      `const done = arguments[0];
       fetch("ipc://localhost/list_persons", { method: "POST", body: new Blob(["{}"]) })
         .then(async (response) => done({ status: response.status, value: await response.json() }),
               (error) => done({ error: String(error) }));`,
    );
    assert.deepEqual(answer, { status: 415, value: "IPC call bodies must be JSON text" });
    // The engine is still alive and serving calls.
    assert.deepEqual(await app.invoke("plugin:app|version"), { ok: true, value: "1.2.1" });
  });
});

describe("channels", () => {
  test("1,000 messages sent from a worker thread arrive in the order sent", async () => {
    const received = await app.session.executeAsync(
      `const done = arguments[0];
       // The page creates its bridge object with its first channel; this one keeps its shape.
       if (!window.__LUMEVRIN_IPC__) {
         const handlers = new Map();
         let next = 1;
         window.__LUMEVRIN_IPC__ = {
           registerChannel(handler) { handlers.set(next, handler); return next++; },
           unregisterChannel(id) { handlers.delete(id); },
           dispatch(id, message) { handlers.get(id)?.(message); },
         };
       }
       const bridge = window.__LUMEVRIN_IPC__;
       const messages = [];
       const id = bridge.registerChannel((message) => {
         messages.push(message.index);
         if (messages.length === 1000) done(messages);
       });
       fetch("ipc://localhost/automation_channel_burst", {
         method: "POST",
         headers: { "Content-Type": "application/json" },
         body: JSON.stringify({ onEvent: "__CHANNEL__:" + id, count: 1000 }),
       }).catch((error) => done(String(error)));`,
    );
    assert.deepEqual(
      received,
      Array.from({ length: 1000 }, (_, index) => index),
    );
  });
});
