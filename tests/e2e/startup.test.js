import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { makeUserFolders, programEnv, programPath, removeFolders } from "./harness.js";

// Starts the program without a WebDriver session and answers how it ended.
function startProgram(env) {
  const run = spawnSync(programPath, [], { env, encoding: "utf8", timeout: 60000 });
  return { status: run.status, lastLine: run.stderr.trim().split("\n").at(-1) };
}

test("a db_config.json naming a file in a missing folder stops the start", async () => {
  const folders = makeUserFolders();
  try {
    fs.mkdirSync(folders.appConfig, { recursive: true });
    const target = path.join(folders.root, "missing", "lumevrin.db");
    fs.writeFileSync(path.join(folders.appConfig, "db_config.json"), JSON.stringify({ custom_db_path: target }));
    const run = startProgram(programEnv(folders));
    assert.equal(
      run.lastLine,
      "Failed to setup app: error encountered during setup hook: sqlite: unable to open database file",
    );
    assert.equal(run.status, 1);
    assert.equal(fs.existsSync(path.join(folders.appConfig, "lumevrin.db")), false, "no fallback to the default");
  } finally {
    await removeFolders(folders);
  }
});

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
