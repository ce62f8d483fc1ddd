import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";
import { describe, test } from "node:test";
import { withApp } from "./harness.js";
import { create } from "./records.js";

const here = path.dirname(fileURLToPath(import.meta.url));
// Debian's python3-gi belongs to the system interpreter; a python3 found earlier on PATH may
// lack it.
const python = process.env.LUMEVRIN_E2E_PYTHON ?? "/usr/bin/python3";

// Passes every second instead of every minute (honoured only under --automation, which the
// harness always passes).
process.env.LUMEVRIN_REMINDER_INTERVAL_SECONDS = "1";

const WAIT = 90000;

// notifications.py in one of its modes: the Notify calls it has seen, in order.
class NotifyRecorder {
  static async start(mode) {
    const child = spawn(python, [path.join(here, "notifications.py"), mode], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const recorder = new NotifyRecorder(child);
    await recorder.ready;
    return recorder;
  }

  constructor(child) {
    this.child = child;
    this.calls = [];
    this.ready = new Promise((resolve, reject) => {
      readline.createInterface({ input: child.stdout }).on("line", (line) => {
        if (line === "ready") resolve();
        else this.calls.push(JSON.parse(line));
      });
      child.once("exit", (code) => reject(new Error(`notifications.py ended early (${code})`)));
      child.once("error", reject);
    });
  }

  async waitUntil(found, what) {
    const deadline = Date.now() + WAIT;
    for (;;) {
      const value = found();
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`no ${what}; seen: ${JSON.stringify(this.calls)}`);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }

  waitForSummary(summary) {
    return this.waitUntil(() => this.calls.find((seen) => seen.summary === summary), `notification "${summary}"`);
  }

  waitForCalls(count) {
    return this.waitUntil(() => this.calls.length >= count, `${count} calls to the notification service`);
  }

  async stop() {
    if (this.child.exitCode !== null || this.child.signalCode !== null) return;
    const exited = new Promise((resolve) => this.child.once("exit", resolve));
    this.child.kill("SIGTERM");
    await exited;
  }
}

function notificationServiceHasOwner() {
  const answer = execFileSync("gdbus", [
    "call",
    "--session",
    "--dest",
    "org.freedesktop.DBus",
    "--object-path",
    "/org/freedesktop/DBus",
    "--method",
    "org.freedesktop.DBus.NameHasOwner",
    "org.freedesktop.Notifications",
  ]).toString();
  return answer.includes("true");
}

// Creates an action through the page's command bridge, due `hours` from now.
async function createAction(app, title, hours) {
  const scheduledDate = new Date(Date.now() + hours * 3600 * 1000).toISOString();
  await create(app, "action", { title, scheduledDate });
  return scheduledDate;
}

describe("reminders on the desktop", () => {
  test("an action due in a few hours is shown with its title and its date", async () => {
    const server = await NotifyRecorder.start("serve");
    try {
      await withApp(async (app) => {
        const first = "Appeler Zoé au sujet du contrat";
        const firstDate = await createAction(app, first, 3);
        assert.deepEqual(await server.waitForSummary(first), {
          appName: "Lumevrin",
          summary: first,
          body: `Action prévue le ${firstDate.slice(0, 10)}`,
        });

        // A later action is announced on a later pass, which does not announce the first again.
        const second = "Relancer Marc";
        const secondDate = await createAction(app, second, 5);
        assert.equal((await server.waitForSummary(second)).body, `Action prévue le ${secondDate.slice(0, 10)}`);
        assert.deepEqual(
          server.calls.map((call) => call.summary),
          [first, second],
        );
      });
    } finally {
      await server.stop();
    }
  });

  test("without a notification server the program goes on", async () => {
    assert.equal(notificationServiceHasOwner(), false, "a notification server is on the session bus");
    const watcher = await NotifyRecorder.start("watch");
    try {
      await withApp(async (app) => {
        // Every call to the absent service fails at the bus; the watcher still sees it go by. The
        // new database holds no other action, so the first call is the reminder's attempt.
        await createAction(app, "Préparer la réunion", 2);
        await watcher.waitForCalls(1);

        // The failure stopped neither the reminder, which tries again for the next action, nor
        // the window, which still answers a command.
        const before = watcher.calls.length;
        await createAction(app, "Envoyer le devis", 4);
        await watcher.waitForCalls(before + 1);
        const listed = await app.invoke("list_actions");
        assert.equal(listed.ok, true, JSON.stringify(listed));
        const titles = listed.value.map((action) => action.title).sort();
        assert.deepEqual(titles, ["Envoyer le devis", "Préparer la réunion"]);
      });
    } finally {
      await watcher.stop();
    }
  });
});
