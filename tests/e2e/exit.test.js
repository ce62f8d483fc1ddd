import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { launchApp, makeUserFolders, programPath, removeFolders } from "./harness.js";
import { create } from "./records.js";

const python = process.env.LUMEVRIN_E2E_PYTHON ?? "/usr/bin/python3";

// The program's process for `folders`: the one running our program file with their
// configuration folder (the driver and the engine's processes share the folder, not the file).
function programPid(folders) {
  const program = fs.realpathSync(programPath);
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (fs.readlinkSync(`/proc/${entry}/exe`) !== program) continue;
      const environment = fs.readFileSync(`/proc/${entry}/environ`, "utf8").split("\0");
      if (environment.includes(`XDG_CONFIG_HOME=${folders.config}`)) return Number(entry);
    } catch {
      // ended meanwhile, or not ours to read
    }
  }
  throw new Error("the program's process was not found");
}

// Until the process has ended (a zombie its parent has not reaped yet has ended too).
async function waitForEnd(pid) {
  for (let tries = 0; tries < 300; tries++) {
    let state;
    try {
      state = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1][0];
    } catch {
      return;
    }
    if (state === "Z" || state === "X") return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the program (${pid}) did not end`);
}

// A copy of the database file alone, as a user copies it, read by another SQLite.
function readCopyAlone(dbPath) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "lumevrin-copy-"));
  try {
    const copy = path.join(folder, "lumevrin.db");
    fs.copyFileSync(dbPath, copy);
    const run = spawnSync(
      python,
      [
        "-c",
        `import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(json.dumps({
  "persons": db.execute("SELECT COUNT(*) FROM persons").fetchone()[0],
  "integrity": db.execute("PRAGMA integrity_check").fetchone()[0],
  "brokenLinks": len(db.execute("PRAGMA foreign_key_check").fetchall()),
}))`,
        copy,
      ],
      { encoding: "utf8" },
    );
    assert.equal(run.status, 0, run.stderr);
    return JSON.parse(run.stdout);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Users copy or sync lumevrin.db alone as their backup: however the program ends in order,
// that file holds every confirmed change and no log is left beside it. The reminder passes
// every second meanwhile, with a connection of its own.
for (const [name, end] of [
  ["closing the window", (app) => app.close()],
  ["SIGTERM", async (app, pid) => {
    process.kill(pid, "SIGTERM");
    await waitForEnd(pid);
    await app.driver.stop();
  }],
  ["SIGHUP, as at the desktop's logout", async (app, pid) => {
    process.kill(pid, "SIGHUP");
    await waitForEnd(pid);
    await app.driver.stop();
  }],
]) {
  test(`after ${name}, lumevrin.db alone holds every record and no log remains`, async () => {
    const folders = makeUserFolders();
    try {
      const app = await launchApp(folders, { env: { LUMEVRIN_REMINDER_INTERVAL_SECONDS: "1" } });
      const pid = programPid(folders);
      for (let index = 0; index < 30; index++) await create(app, "person", { firstName: `P${index}`, lastName: "Q" });
      await end(app, pid);
      await waitForEnd(pid);

      const dbPath = path.join(folders.appConfig, "lumevrin.db");
      assert.equal(fs.existsSync(`${dbPath}-wal`), false, "no -wal left");
      assert.deepEqual(readCopyAlone(dbPath), { persons: 30, integrity: "ok", brokenLinks: 0 });
    } finally {
      await removeFolders(folders);
    }
  });
}
