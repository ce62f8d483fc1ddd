import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { App, closeApp, makeUserFolders, programEnv, programPath, removeFolders } from "./harness.js";
import { goTo, waitForFieldValue } from "./ui.js";
import { Driver } from "./webdriver.js";

// A program started as a user starts it (no WebDriver session, so one instance per user).
function startUserProgram(folders) {
  const program = spawn(programPath, [], { env: programEnv(folders), stdio: "ignore" });
  const ended = new Promise((resolve) => program.on("exit", resolve));
  return { program, ended };
}

// The per-user instance is registered before the setup step opens the database.
async function untilStarted(folders) {
  const database = path.join(folders.appConfig, "lumevrin.db");
  for (let attempt = 0; attempt < 240 && !fs.existsSync(database); attempt++) {
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  assert.ok(fs.existsSync(database), "the first start never opened its database");
}

// As App.launch, with command-line options after --automation.
async function launchWith(folders, options) {
  const driver = await Driver.start(programEnv(folders));
  try {
    const session = await driver.newSession(programPath, ["--automation", ...options]);
    await session.setTimeouts({ script: 30000 });
    return new App(driver, session, folders);
  } catch (error) {
    await driver.stop();
    throw error;
  }
}

test("a second start hands over to the running program and leaves one window", async () => {
  const folders = makeUserFolders();
  const others = makeUserFolders();
  const first = startUserProgram(folders);
  let elsewhere;
  let app;
  try {
    await untilStarted(folders);
    const second = spawnSync(programPath, ["--first-name", "Ada", "--email", "ada@example.org"], {
      env: programEnv(folders),
      encoding: "utf8",
      timeout: 60000,
    });
    assert.equal(second.status, 0, second.stderr);
    assert.match(second.stdout, /already running/);
    assert.equal(first.program.exitCode, null, "the first program still runs");

    // Other folders are another user's data: that start runs on its own.
    elsewhere = startUserProgram(others);
    await untilStarted(others);
    assert.equal(elsewhere.program.exitCode, null, "a start over other folders runs on its own");

    // The running program stored the profile it was handed.
    first.program.kill();
    await first.ended;
    app = await App.launch(folders);
    const stored = await app.invoke("get_setting", { key: "current_user" });
    const profile = JSON.parse(stored.value);
    assert.equal(profile.firstName, "Ada");
    assert.equal(profile.email, "ada@example.org");
  } finally {
    first.program.kill();
    elsewhere?.program.kill();
    await first.ended;
    await elsewhere?.ended;
    if (app) await closeApp(app);
    else await removeFolders(folders);
    await removeFolders(others);
  }
});

test("the command line's profile shows on the settings page", async () => {
  const app = await launchWith(makeUserFolders(), ["--first-name", "Élodie", "--last-name", "de La Fontaine"]);
  try {
    await app.waitForApp();
    await goTo(app, "/settings");
    await waitForFieldValue(app, "Prénom", "Élodie");
    await waitForFieldValue(app, "Nom", "de La Fontaine");
  } finally {
    await closeApp(app);
  }
});
