import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { actionInput } from "./records.js";

// The page's command client as the app runs it: every call numbered and registered with the
// bridge, a large result taken from the bridge, a small one parsed from the answer's text.
const CLIENT = `
  const bridge = window.__LUMEVRIN_IPC__;
  let next = 1 + Math.floor(Math.random() * 1e9);
  const call = async (command) => {
    const delivery = next++;
    bridge.expect(delivery);
    const text = await window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ command, args: {}, delivery }));
    if (text.startsWith("#" + delivery + ":")) return bridge.take(delivery, Number(text.split(":")[1]));
    bridge.release(delivery);
    return JSON.parse(text);
  };
`;

let app;
let persons = 0;
let overdue = 0;
before(async () => {
  app = await launchApp();
  // About 2 KB a person: the list is far beyond what goes as text.
  const note = "Zoë ".repeat(500);
  for (; persons < 300; persons++) {
    const input = { firstName: "Ana", lastName: `P${String(persons).padStart(3, "0")}`, additionalInformation: note };
    assert.equal((await app.invoke("create_person", { input })).ok, true);
  }
  // As many overdue actions of about 2 KB: the dashboard's overdue list is several pieces long.
  for (; overdue < 300; overdue++) {
    const input = actionInput({ title: `Call ${overdue}`, preparation: note, scheduledDate: `2020-01-01T09:${String(overdue % 60).padStart(2, "0")}:00Z` });
    assert.equal((await app.invoke("create_action", { input })).ok, true);
  }
});
after(() => closeApp(app));

describe("replies on their way to the page", () => {
  test("50 long lists in flight at once each resolve with their whole list", async () => {
    const answers = await app.session.executeAsync(
      `const done = arguments[0];
       ${CLIENT}
       const calls = Array.from({ length: 50 }, (_, i) => call(i % 5 === 4 ? "list_tags" : "list_persons"));
       Promise.all(calls).then(
         (lists) => done(lists.map((list) => [list.length, list.every((p, i) => i === 0 || list[i - 1].lastName < p.lastName)])),
         (error) => done(String(error)),
       );`,
    );
    assert.deepEqual(answers, Array.from({ length: 50 }, (_, i) => (i % 5 === 4 ? [0, true] : [persons, true])));
  });

  test("an object holding a long list, the dashboard's figures, comes whole and as its answer's text says", async () => {
    const answers = await app.session.executeAsync(
      `const done = arguments[0];
       ${CLIENT}
       (async () => {
         const text = await window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ command: "dashboard_stats", args: {} }));
         // Several at once, beside lists in pieces of their own.
         const calls = Array.from({ length: 12 }, (_, i) => call(i % 3 === 2 ? "list_persons" : "dashboard_stats"));
         const replies = await Promise.all(calls);
         // The overdue list came in pieces: more than one script for the call.
         const delivery = next++;
         bridge.expect(delivery);
         const marker = await window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ command: "dashboard_stats", args: {}, delivery }));
         bridge.release(delivery);
         const scripts = Number(marker.split(":")[1]);
         done([scripts > 1, ...replies.map((reply) => (Array.isArray(reply) ? reply.length : JSON.stringify(reply) === JSON.stringify(JSON.parse(text))))]);
       })().catch((error) => done(String(error)));`,
    );
    assert.deepEqual(answers, [true, ...Array.from({ length: 12 }, (_, i) => (i % 3 === 2 ? persons : true))]);
    const stats = await app.invoke("dashboard_stats");
    assert.equal(stats.value.overdueActions.length, overdue);
  });

  test("a reload while a long list is delivered: the old call never resolves with part of it, the new page's calls are whole", async () => {
    // The old page's calls note what they resolve with where the reload cannot wipe it.
    await app.session.execute(
      `${CLIENT}
       sessionStorage.removeItem("old");
       window.__oldPage = true;
       for (let i = 0; i < 10; i++) {
         call("list_persons").then(
           (list) => sessionStorage.setItem("old", (sessionStorage.getItem("old") ?? "") + list.length + ","),
           () => {},
         );
       }
       location.reload();`,
    );
    // The reload may not have begun when this script returns: the new page is the one without the mark.
    await app.session.waitFor("return !window.__oldPage && !!window.__LUMEVRIN_IPC__", { message: "the new page's bridge" });
    await app.waitForApp();
    const lengths = await app.session.executeAsync(
      `const done = arguments[0];
       ${CLIENT}
       Promise.all(Array.from({ length: 10 }, () => call("list_persons"))).then(
         (lists) => done({ lists: lists.map((list) => list.length), old: sessionStorage.getItem("old") }),
         (error) => done(String(error)),
       );`,
    );
    assert.deepEqual(lengths.lists, Array(10).fill(persons), JSON.stringify(lengths));
    // Calls of the old page that finished before it went had their whole list; none had a part.
    for (const length of (lengths.old ?? "").split(",").filter(Boolean)) assert.equal(Number(length), persons);
  });
});
