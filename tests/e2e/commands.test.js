import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp, makeUserFolders } from "./harness.js";

let app;
before(async () => {
  app = await launchApp(makeUserFolders());
});
after(() => closeApp(app));

describe("commands from the page", () => {
  test("list_persons resolves with [] on a new database", async () => {
    assert.deepEqual(await app.invoke("list_persons"), { ok: true, value: [] });
  });

  test("text beyond ASCII travels both ways unchanged", async () => {
    const name = "Zoë Ørsted 😀 \u2028 \"quoted\" \\";
    const created = await app.invoke("create_tag", { input: { name, color: null } });
    assert.equal(created.ok, true);
    assert.equal(created.value.name, name);
    const listed = await app.invoke("list_tags");
    assert.deepEqual(listed.value.map((tag) => tag.name), [name]);
  });

  test("a large reply reaches the page whole: by a delivery script, or as text", async () => {
    // About 15 KB a person, with text beyond ASCII and the characters JSON escapes.
    const note = "Zoë 😀 \u2028 \"q\" \\ \u0001 ".repeat(500);
    let created = 0;
    const createUpTo = async (count, firstName = null) => {
      for (; created < count; created++) {
        const input = { firstName: firstName ?? (created % 2 ? "constructor" : "Ørsted"), lastName: `P${created}`, additionalInformation: note };
        assert.equal((await app.invoke("create_person", { input })).ok, true);
      }
    };
    // As the command client calls (a number registered with the bridge), or without a number.
    const read = (numbered) =>
      app.session.executeAsync(
        `const [numbered, note, done] = arguments;
         const bridge = window.__LUMEVRIN_IPC__;
         const delivery = 900001;
         if (numbered) bridge.expect(delivery);
         const message = { command: "list_persons", args: {}, ...(numbered ? { delivery } : {}) };
         window.webkit.messageHandlers.ipc.postMessage(JSON.stringify(message)).then((text) => {
           const persons = text.startsWith("#") ? bridge.take(delivery, Number(text.split(":")[1])) : JSON.parse(text);
           if (!text.startsWith("#")) bridge.release(delivery);
           done({ delivered: text.startsWith("#"), count: persons.length,
                  inOrder: persons.every((person, i) => i === 0 || persons[i - 1].lastName < person.lastName),
                  notes: persons.every((person) => person.additionalInformation === note),
                  names: [...new Set(persons.map((person) => person.firstName))].sort(),
                  prototypes: persons.every((person) => Object.getPrototypeOf(person) === Object.prototype) });
         }, (error) => done({ error: error.message }));`,
        numbered,
        note,
      );
    const expected = (count) => ({ count, inOrder: true, notes: true, names: ["constructor", "Ørsted"], prototypes: true });
    // ~90 KB: delivery scripts; a call without a number gets the text.
    await createUpTo(8);
    assert.deepEqual(await read(true), { delivered: true, ...expected(8) });
    assert.deepEqual(await read(false), { delivered: false, ...expected(8) });
    // The name a script would read as the prototype is harmless as a value: only a key is refused
    // (the layer's own tests hold that case).
    await createUpTo(9, "__proto__");
    assert.deepEqual(await read(true), { ...expected(9), delivered: true, names: ["__proto__", "constructor", "Ørsted"] });
    for (const person of (await app.invoke("list_persons")).value) {
      assert.equal((await app.invoke("delete_person", { id: person.id })).ok, true);
    }
  });

  test("a failing command rejects with its exact error text", async () => {
    // A folder where the database location file should be, made after the start (it stops one).
    const config = path.join(app.folders.appConfig, "db_config.json");
    fs.mkdirSync(config);
    try {
      assert.deepEqual(await app.invoke("get_custom_db_path"), { ok: false, value: "read db_config: it is a folder" });
    } finally {
      fs.rmdirSync(config);
    }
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
});

describe("what a page script may send", () => {
  // Anything a script can build instead of the client's text: each is refused with an error,
  // and the program keeps answering.
  const bodies = {
    Blob: 'new Blob([\'{"command":"list_persons"}\'], { type: "application/json" })',
    FormData: "(() => { const form = new FormData(); form.append('command', 'list_persons'); return form; })()",
    URLSearchParams: "new URLSearchParams('command=list_persons')",
    "typed array": "new TextEncoder().encode('{\"command\":\"list_persons\"}')",
    stream: "new ReadableStream({ start(controller) { controller.enqueue(new Uint8Array([123, 125])); controller.close(); } })",
    object: "({ command: 'list_persons', args: {} })",
  };

  test("as a message: anything but text is refused", async () => {
    for (const [kind, body] of Object.entries(bodies)) {
      const answer = await app.session.executeAsync(
        `const done = arguments[0];
         window.webkit.messageHandlers.ipc.postMessage(${body}).then(
           (value) => done({ resolved: value }),
           (error) => done({ refused: error.message }),
         );`,
      );
      assert.deepEqual(answer, { refused: JSON.stringify("IPC messages must be JSON text") }, kind);
      assert.deepEqual(await app.invoke("plugin:app|version"), { ok: true, value: "1.2.1" }, kind);
    }
  });

  test("as a request body to the old address: the request fails and nothing is read", async () => {
    for (const [kind, body] of Object.entries(bodies)) {
      const answer = await app.session.executeAsync(
        `const done = arguments[0];
         const body = ${body};
         fetch("ipc://localhost/list_persons", { method: "POST", body, duplex: "half" }).then(
           (response) => done({ status: response.status }),
           () => done({ failed: true }),
         );`,
      );
      assert.deepEqual(answer, { failed: true }, kind);
      assert.deepEqual(await app.invoke("plugin:app|version"), { ok: true, value: "1.2.1" }, kind);
    }
  });

  test("text that is not a call is refused with what is wrong", async () => {
    assert.deepEqual(await app.session.executeAsync(
      `const done = arguments[0];
       window.webkit.messageHandlers.ipc.postMessage("list_persons").then(done, (error) => done(error.message));`,
    ), JSON.stringify("IPC messages must be JSON objects"));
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
       window.webkit.messageHandlers.ipc
         .postMessage(JSON.stringify({ command: "automation_channel_burst", args: { onEvent: "__CHANNEL__:" + id, count: 1000 } }))
         .catch((error) => done(String(error)));`,
    );
    assert.deepEqual(
      received,
      Array.from({ length: 1000 }, (_, index) => index),
    );
  });
});
