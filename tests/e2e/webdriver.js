// A small WebDriver client over plain HTTP, enough to drive the real window through
// WebKitWebDriver: sessions, navigation, elements, keyboard, scripts, the page's own dialog
// boxes, window rectangle and screenshots.
import { spawn } from "node:child_process";
import net from "node:net";

export const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// WebDriver's code points for the keys that type no character.
export const Key = {
  BACKSPACE: "\uE003",
  CONTROL: "\uE009",
  ENTER: "\uE007",
  ESCAPE: "\uE00C",
  TAB: "\uE004",
  SHIFT: "\uE008",
  SPACE: "\uE00D",
  PAGE_DOWN: "\uE00F",
  END: "\uE010",
  HOME: "\uE011",
  ARROW_UP: "\uE013",
  ARROW_DOWN: "\uE015",
};

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForDriver(base, deadline) {
  for (;;) {
    try {
      const response = await fetch(base + "/status");
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error("WebKitWebDriver did not start");
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export class Driver {
  constructor(process, base) {
    this.process = process;
    this.base = base;
  }

  // Starts WebKitWebDriver with the environment the program must see (its XDG folders).
  static async start(env) {
    const port = await freePort();
    const child = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      env,
      stdio: ["ignore", "ignore", "pipe"],
    });
    child.stderr.on("data", () => {});
    const base = `http://127.0.0.1:${port}`;
    await waitForDriver(base, Date.now() + 20000);
    return new Driver(child, base);
  }

  async request(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const payload = await response.json();
    if (!response.ok) {
      const { error, message } = payload.value ?? {};
      throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
    }
    return payload.value;
  }

  async newSession(binary, args = ["--automation"]) {
    const value = await this.request("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args } } },
    });
    return new Session(this, value.sessionId);
  }

  async stop() {
    if (this.process.exitCode !== null) return;
    const exited = new Promise((resolve) => this.process.once("exit", resolve));
    this.process.kill("SIGTERM");
    await exited;
  }
}

export class Session {
  constructor(driver, id) {
    this.driver = driver;
    this.id = id;
  }

  call(method, path, body) {
    return this.driver.request(method, `/session/${this.id}${path}`, body);
  }

  url() {
    return this.call("GET", "/url");
  }
  navigate(url) {
    return this.call("POST", "/url", { url });
  }
  refresh() {
    return this.call("POST", "/refresh", {});
  }
  title() {
    return this.call("GET", "/title");
  }
  windowRect() {
    return this.call("GET", "/window/rect");
  }
  // The window draws without composited layers, and then the engine takes a screenshot after
  // the page's next repaint, which a still page never makes: a one-pixel dot in the corner,
  // all but transparent, changes for a couple of seconds to give it one.
  async screenshot() {
    await this.execute(
      `const dot = document.createElement("div");
       dot.style.cssText = "position:fixed;right:0;bottom:0;width:1px;height:1px;pointer-events:none;z-index:2147483647";
       document.documentElement.appendChild(dot);
       let frames = 0;
       const tick = () => {
         dot.style.background = frames % 2 ? "rgba(0,0,0,0.004)" : "rgba(0,0,0,0.008)";
         if (++frames < 120) requestAnimationFrame(tick);
         else dot.remove();
       };
       requestAnimationFrame(tick);`,
    );
    const base64 = await this.call("GET", "/screenshot");
    return Buffer.from(base64, "base64");
  }
  execute(script, ...args) {
    return this.call("POST", "/execute/sync", { script, args });
  }
  executeAsync(script, ...args) {
    return this.call("POST", "/execute/async", { script, args });
  }
  async findAll(css) {
    const found = await this.call("POST", "/elements", { using: "css selector", value: css });
    return found.map((element) => element[ELEMENT]);
  }
  async text(css) {
    const [element] = await this.findAll(css);
    return element === undefined ? null : this.call("GET", `/element/${element}/text`);
  }
  async click(css) {
    const [element] = await this.findAll(css);
    if (element === undefined) throw new Error(`no element ${css}`);
    return this.call("POST", `/element/${element}/click`, {});
  }
  // Focuses the element and types `text` into it, one key press per character.
  async type(css, text) {
    const [element] = await this.findAll(css);
    if (element === undefined) throw new Error(`no element ${css}`);
    return this.call("POST", `/element/${element}/value`, { text });
  }
  // Presses one chord wherever the focus is: the keys go down in order and come up in reverse,
  // so press(Key.CONTROL, "k") is Ctrl+K.
  press(...keys) {
    const down = keys.map((value) => ({ type: "keyDown", value }));
    const up = [...keys].reverse().map((value) => ({ type: "keyUp", value }));
    return this.call("POST", "/actions", {
      actions: [{ type: "key", id: "keyboard", actions: [...down, ...up] }],
    });
  }
  // The page's own alert, confirmation or prompt box, while one is open.
  alertText() {
    return this.call("GET", "/alert/text");
  }
  acceptAlert() {
    return this.call("POST", "/alert/accept", {});
  }
  dismissAlert() {
    return this.call("POST", "/alert/dismiss", {});
  }
  // Runs mouse steps (pointerMove, pointerDown, pointerUp, pause); a step's `origin` may be an
  // element id from findAll. A button still down at the end stays down for the next call.
  pointer(steps) {
    const actions = steps.map((step) =>
      typeof step.origin === "string" && step.origin !== "viewport" && step.origin !== "pointer"
        ? { ...step, origin: { [ELEMENT]: step.origin } }
        : step,
    );
    return this.call("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
    });
  }
  setTimeouts(timeouts) {
    return this.call("POST", "/timeouts", timeouts);
  }

  // Polls `script` in the page until it returns a truthy value.
  async waitFor(script, { timeout = 20000, message = script } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.execute(script);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for: ${message}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  end() {
    return this.driver.request("DELETE", `/session/${this.id}`);
  }
}
