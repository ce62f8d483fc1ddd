// Starts the real program under WebDriver with folders of its own, and speaks the page's
// command protocol from inside the page.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Driver } from "./webdriver.js";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "../..");
export const programPath = process.env.LUMEVRIN_BINARY ?? path.join(repoRoot, "build/src/lumevrin");
export const outputDir = process.env.LUMEVRIN_E2E_OUTPUT ?? path.join(here, "output");

// A fresh home for one test: configuration, data (the web view's storage) and cache folders.
export function makeUserFolders() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "lumevrin-e2e-"));
  const folders = {
    root,
    config: path.join(root, "config"),
    data: path.join(root, "data"),
    cache: path.join(root, "cache"),
  };
  folders.appConfig = path.join(folders.config, "com.lumevrin.lumevrin");
  return folders;
}

export function programEnv(folders) {
  return {
    ...process.env,
    XDG_CONFIG_HOME: folders.config,
    XDG_DATA_HOME: folders.data,
    XDG_CACHE_HOME: folders.cache,
    MESA_SHADER_CACHE_DISABLE: "true",
  };
}

export class App {
  constructor(driver, session, folders) {
    this.driver = driver;
    this.session = session;
    this.folders = folders;
  }

  // Opens the program on `folders` (new ones unless given) and waits for the window's page;
  // `env` adds variables to the program's environment, `binary` starts the program through
  // another file (see readOnlyLauncher).
  static async launch(folders = makeUserFolders(), { env = {}, binary = programPath } = {}) {
    const driver = await Driver.start({ ...programEnv(folders), ...env });
    try {
      const session = await driver.newSession(binary);
      await session.setTimeouts({ script: 30000 });
      const app = new App(driver, session, folders);
      await session.waitFor("return document.readyState === 'complete'", { message: "the page to load" });
      return app;
    } catch (error) {
      await driver.stop();
      throw error;
    }
  }

  // Waits until the application has mounted and the splash has gone.
  async waitForApp() {
    await this.session.waitFor(
      "return !document.getElementById('splash') && document.getElementById('root').childElementCount > 0",
      { message: "the mounted app without its splash" },
    );
  }

  // Calls a command as the page's command client does: one script message to the window
  // layer's handler, the text {"command", "args"} (without the client's delivery number, so the
  // answer is always text); resolves { ok, value } with the parsed result or the error value (a
  // rejection's message is the JSON error value).
  invoke(command, args = {}) {
    return this.session.executeAsync(
      `const [command, args, done] = arguments;
       const parse = (text) => { try { return JSON.parse(text); } catch { return text; } };
       window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ command, args })).then(
         (text) => done({ ok: true, value: typeof text === "string" && text !== "" ? JSON.parse(text) : null }),
         (error) => done({ ok: false, value: parse(error.message) }),
       );`,
      command,
      args,
    );
  }

  // Puts `wrapper` (the source of a page function (message, post) => reply; post passes a
  // message on) in front of the page's postMessage to the window layer, over any wrapper already
  // there. The handler's script object is held from the page (window.__ipcHandler): the engine
  // may drop an object nothing holds, and the wrapper with it, and hand the page a fresh one
  // whose calls the wrapper never sees.
  wrapCommands(wrapper) {
    return this.session.execute(
      `const handler = (window.__ipcHandler ??= window.webkit.messageHandlers.ipc);
       const post = handler.postMessage;
       const wrapper = ${wrapper};
       // The layer's guard fixes the prototype's postMessage and leaves the handler's own free.
       Object.defineProperty(handler, "postMessage", {
         configurable: true,
         value(message) {
           return wrapper(message, (sent) => post.call(handler, sent));
         },
       });`,
    );
  }

  // Takes every wrapper away: the page's calls reach the layer as they come.
  unwrapCommands() {
    return this.session.execute(
      "delete window.__ipcHandler?.postMessage; window.__ipcHandler = undefined; window.__commandsSent = undefined;",
    );
  }

  // From now on, notes every command the page sends with its argument object, so that a test
  // can read them with commandsSent; the page's messages are watched, their behaviour unchanged.
  // A first call, sent as the page's client sends it, proves that the notes are taken.
  async recordCommands() {
    if (await this.session.execute("return Array.isArray(window.__commandsSent)")) return;
    await this.session.execute("window.__commandsSent = [];");
    await this.wrapCommands(`(message, post) => {
      try {
        const { command, args } = JSON.parse(message);
        window.__commandsSent.push({ command, args: args ?? {} });
      } catch {
        // not a call the page's client would send: left to the layer to refuse
      }
      return post(message);
    }`);
    await this.invoke("list_tags");
    const noted = await this.session.execute("return window.__commandsSent.splice(0).map((call) => call.command)");
    if (noted.join() !== "list_tags") throw new Error(`the page's calls are not recorded: ${JSON.stringify(noted)}`);
  }

  // The argument objects of the calls of `command` noted since recordCommands. Fails where the
  // page no longer speaks through the recorded handler, rather than report no calls.
  commandsSent(command) {
    return this.session.execute(
      `if (!Array.isArray(window.__commandsSent)) throw new Error("the page's calls are not being recorded");
       if (window.webkit.messageHandlers.ipc !== window.__ipcHandler)
         throw new Error("the page's command handler was replaced: its calls since were not recorded");
       return window.__commandsSent.filter((call) => call.command === arguments[0]).map((call) => call.args);`,
      command,
    );
  }

  // The native file dialogs answer from a queue under --automation: each answer is a path, a
  // list of paths, or null (cancel); a dialog with nothing queued is cancelled.
  async answerDialogs(...answers) {
    const reply = await this.invoke("automation_dialog_answers", { answers });
    if (!reply.ok) throw new Error(`automation_dialog_answers failed: ${JSON.stringify(reply)}`);
  }

  // Every native dialog asked for so far: [{ kind: "open" | "save" | "message", options }].
  async dialogCalls() {
    return (await this.invoke("automation_dialog_calls")).value;
  }

  // Everything handed to the opener so far: [{ kind: "path" | "url", target }].
  async opened() {
    return (await this.invoke("automation_opened")).value;
  }

  // The dialog calls once there are at least `count` of them.
  waitForDialogCalls(count) {
    return untilAtLeast(() => this.dialogCalls(), count, "the dialog was never asked for");
  }

  // What the opener received once it holds at least `count` entries.
  waitForOpened(count) {
    return untilAtLeast(() => this.opened(), count, "nothing reached the opener");
  }

  async close() {
    try {
      await this.session.end();
    } finally {
      await this.driver.stop();
    }
  }
}

// Polls `read` until its list holds at least `count` entries, for about ten seconds.
async function untilAtLeast(read, count, failure) {
  for (let tries = 0; tries < 100; tries++) {
    const entries = await read();
    if (entries.length >= count) return entries;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(failure);
}

const shellQuoted = (text) => `'${text.replaceAll("'", `'\\''`)}'`;

// What to launch for a program that sees the file or folder `target` read-only, nothing else
// changed. Root ignores file modes, and these tests run as root here and in CI: as root the
// program starts through a script in `folders` that makes `target` a read-only bind mount in a
// mount namespace of the program's own (seen by nothing else, gone with the program); otherwise
// `target` loses its write bits.
export function readOnlyLauncher(folders, target) {
  if (process.getuid() !== 0) {
    fs.chmodSync(target, fs.statSync(target).mode & ~0o222);
    return programPath;
  }
  const launcher = path.join(folders.root, "read-only-launcher.sh");
  const mountThenRun = `mount --bind -o ro "$0" "$0" && exec "$@"`;
  fs.writeFileSync(
    launcher,
    `#!/bin/sh\nexec unshare --mount --propagation private sh -c ${shellQuoted(mountThenRun)} ${shellQuoted(target)} ${shellQuoted(programPath)} "$@"\n`,
    { mode: 0o755 },
  );
  return launcher;
}

// The engine's helper processes may still be writing their caches for a moment after the
// window has closed.
export async function removeFolders(folders) {
  for (let attempt = 0; ; attempt++) {
    try {
      fs.rmSync(folders.root, { recursive: true, force: true });
      return;
    } catch (error) {
      if (attempt >= 40) throw error;
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }
}

// Opens the program (as App.launch) and waits for its mounted page; a program that never shows
// its page is closed again.
export async function launchApp(folders, options) {
  const app = await App.launch(folders, options);
  try {
    await app.waitForApp();
  } catch (error) {
    await closeApp(app);
    throw error;
  }
  return app;
}

// Closes the program and removes its folders; nothing to do for one that never started.
export async function closeApp(app) {
  if (!app) return;
  await app.close();
  await removeFolders(app.folders);
}

// Closes the program and opens it again on the same folders, as a restart by the user.
export async function restartApp(app) {
  const folders = app.folders;
  await app.close();
  return launchApp(folders);
}

// Runs `body` with a program of its own, shown, then closes it and removes its folders.
export async function withApp(body, folders, options) {
  const app = await launchApp(folders, options);
  try {
    await body(app);
  } finally {
    await closeApp(app);
  }
}
