import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import {
  App,
  launchApp,
  makeUserFolders,
  programEnv,
  programPath,
  readOnlyLauncher,
  removeFolders,
} from "./harness.js";

// Starts the program without a WebDriver session and answers how it ended.
function startProgram(env) {
  const run = spawnSync(programPath, [], { env, encoding: "utf8", timeout: 60000 });
  return { status: run.status, lastLine: run.stderr.trim().split("\n").at(-1) };
}

// A drive not mounted or a folder renamed: no empty database is made in its place, and the
// window, not only the terminal, says where the data was and how to go back to the default.
test("a recorded database that is gone stops the start with the reason in the window", async () => {
  const folders = makeUserFolders();
  let app;
  try {
    fs.mkdirSync(folders.appConfig, { recursive: true });
    const target = path.join(folders.root, "missing", "lumevrin.db");
    const config = path.join(folders.appConfig, "db_config.json");
    fs.writeFileSync(config, JSON.stringify({ custom_db_path: target }));
    app = await App.launch(folders);
    const shown = await app.session.waitFor(
      "const p = document.getElementById('start-failure'); return p && p.textContent;",
      { message: "the start failure in the window" },
    );
    assert.match(shown, new RegExp(`The database ${target} was not found`));
    assert.ok(shown.includes(`remove the file ${config}`), shown);
    assert.equal(fs.existsSync(target), false, "no database made at the recorded place");
    assert.equal(fs.existsSync(path.join(folders.appConfig, "lumevrin.db")), false, "no fallback to the default");
  } finally {
    if (app) await app.close();
    await removeFolders(folders);
  }
});

// The start failure's text in the window, once shown.
const startFailure = (app) =>
  app.session.waitFor("const p = document.getElementById('start-failure'); return p && p.textContent;", {
    message: "the start failure in the window",
  });

// SQLite opened a read-only database for reading, made an empty -wal and -shm beside it and
// stopped at its first write with "attempt to write a readonly database", naming no file.
test("a read-only database stops the start, named, and nothing is made beside it", async () => {
  const folders = makeUserFolders();
  let app;
  try {
    app = await launchApp(folders);
    await app.close();
    app = undefined;
    const db = path.join(folders.appConfig, "lumevrin.db");
    const listed = fs.readdirSync(folders.appConfig).sort();
    assert.ok(listed.includes("lumevrin.db") && !listed.includes("lumevrin.db-wal"), listed.join());

    app = await App.launch(folders, { binary: readOnlyLauncher(folders, db) });
    const shown = await startFailure(app);
    assert.ok(shown.startsWith(`The database ${db} is read-only (`), shown);
    assert.ok(shown.endsWith("make the file writable, then start Lumevrin again."), shown);
    assert.deepEqual(fs.readdirSync(folders.appConfig).sort(), listed, "nothing made or removed beside the database");
  } finally {
    if (app) await app.close();
    await removeFolders(folders);
  }
});

// A file name may hold a newline, a bidirectional control or an invisible character: the message
// names the path on one line and in its own order, each of them escaped; a folder named with a
// backslash keeps it, doubled, so that it never reads as an escape.
for (const [name, folder, shownFolder] of [
  ["a newline", "new\nline", "new\\nline"],
  ["a right-to-left override", "gpj.\u202Edb", "gpj.\\u202Edb"],
  ["a zero-width space", "zero\u200Bwidth", "zero\\u200Bwidth"],
  ["a backslash", "back\\nslash", "back\\\\nslash"],
]) {
  test(`a path with ${name} is shown as typed in the start failure`, async () => {
    const folders = makeUserFolders();
    let app;
    try {
      fs.mkdirSync(folders.appConfig, { recursive: true });
      const target = path.join(folders.root, folder, "lumevrin.db");
      fs.writeFileSync(path.join(folders.appConfig, "db_config.json"), JSON.stringify({ custom_db_path: target }));
      app = await App.launch(folders);
      const shown = await startFailure(app);
      const typed = path.join(folders.root, shownFolder, "lumevrin.db");
      assert.ok(shown.startsWith(`The database ${typed} was not found.`), shown);
      assert.equal(/[\n\u202E\u200B]/.test(shown), false, shown);
    } finally {
      if (app) await app.close();
      await removeFolders(folders);
    }
  });
}

// The location record cut short or edited by hand: the start stops rather than open an empty
// default database in place of the user's, and the window names the file and the way back.
for (const [name, content, reason] of [
  ["a record cut short", (target) => `{"custom_db_path": ${JSON.stringify(target)}`, "it is not valid JSON"],
  ["an empty record", () => "", "it is empty"],
  ["a location that is no text", () => '{"custom_db_path":5}', "its custom_db_path is not a string"],
]) {
  test(`${name} stops the start with the reason in the window`, async () => {
    const folders = makeUserFolders();
    let app;
    try {
      fs.mkdirSync(folders.appConfig, { recursive: true });
      const config = path.join(folders.appConfig, "db_config.json");
      fs.writeFileSync(config, content(path.join(folders.root, "elsewhere", "lumevrin.db")));
      app = await App.launch(folders);
      const shown = await app.session.waitFor(
        "const p = document.getElementById('start-failure'); return p && p.textContent;",
        { message: "the start failure in the window" },
      );
      assert.ok(shown.includes(`The database location recorded in the file ${config} cannot be read: ${reason}`), shown);
      assert.ok(shown.includes(`To use the default database instead, remove the file ${config}.`), shown);
      assert.equal(fs.existsSync(path.join(folders.appConfig, "lumevrin.db")), false, "no fallback to the default");
    } finally {
      if (app) await app.close();
      await removeFolders(folders);
    }
  });
}

test("a user without a home folder stops the start", async () => {
  const folders = makeUserFolders();
  try {
    const env = { ...programEnv(folders) };
    for (const name of ["HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"]) delete env[name];
    const run = startProgram(env);
    assert.equal(run.lastLine, "could not resolve app config dir: no home directory available");
    assert.equal(run.status, 1);
  } finally {
    await removeFolders(folders);
  }
});
