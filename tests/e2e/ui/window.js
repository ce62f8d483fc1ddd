// What the window shows and tells assistive technology: its size, a screenshot, the focused
// element and the role and name the engine computes.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { outputDir } from "../harness.js";
import { DIALOG } from "./forms.js";

const here = path.dirname(fileURLToPath(import.meta.url));

// Sets the window's outer size, as a user resizing it would.
export const setWindowSize = (app, width, height) => app.session.call("POST", "/window/rect", { width, height });

// Writes what the window shows to `name`.png in the tests' output folder.
export async function screenshot(app, name) {
  fs.mkdirSync(outputDir, { recursive: true });
  fs.writeFileSync(path.join(outputDir, `${name}.png`), await app.session.screenshot());
}

// What has the focus: its role (its tag in lower case when it has none), its name (the texts it
// is labelled by, else its aria-label, else its label, else its placeholder, else its text), the
// text of the option it makes active, and whether it lies inside the open dialog.
export const focused = (app) =>
  app.session.execute(
    `const element = document.activeElement;
     const active = element?.getAttribute("aria-activedescendant");
     const labelledBy = element?.getAttribute("aria-labelledby")?.split(" ")
       .map((id) => document.getElementById(id)?.innerText.trim() ?? "").join(" ");
     return {
       role: element?.getAttribute("role") ?? element?.tagName.toLowerCase() ?? null,
       name: (labelledBy || element?.getAttribute("aria-label") || element?.labels?.[0]?.innerText
         || element?.getAttribute("placeholder") || element?.innerText || "").trim(),
       active: active ? document.getElementById(active)?.innerText.trim() ?? null : null,
       inDialog: !!element?.closest(${JSON.stringify(DIALOG)}),
     };`,
  );

// Whether the focus lies inside the element the script expression `within` answers (`cardOf(…)`,
// `listItemOf(…)`, "document.querySelector('main')").
export const focusIsIn = (app, within) =>
  app.session.execute(`return !!(${within})?.contains(document.activeElement)`);

// The ring that shows the focused element: its colour (as the red, green, blue and alpha drawn,
// whatever space the engine writes it in) and width, drawn as a ring shadow (a shadow of no
// offset and no blur, the fields' focus ring) or as an outline; null when neither shows.
export const focusRing = (app) =>
  app.session.execute(
    `const drawn = (color) => {
       const context = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
       context.fillStyle = color;
       context.fillRect(0, 0, 1, 1);
       return [...context.getImageData(0, 0, 1, 1).data].join(" ");
     };
     const style = getComputedStyle(document.activeElement);
     const seen = (color) => !/^(transparent|rgba\\(0, 0, 0, 0\\))$/.test(color);
     const ring = [...style.boxShadow.matchAll(/((?:rgba?|oklch)\\([^)]*\\)|#\\w+) 0px 0px 0px ([\\d.]+)px/g)]
       .map(([, color, width]) => ({ color, width: Number(width) }))
       .find((shadow) => shadow.width > 0 && seen(shadow.color));
     if (ring) return { color: drawn(ring.color), width: ring.width };
     const width = parseFloat(style.outlineWidth);
     return style.outlineStyle !== "none" && width > 0 && seen(style.outlineColor) ? { color: drawn(style.outlineColor), width } : null;`,
  );

// What assistive technology is told of every element `selector` finds: the role and name the
// engine computes, and the visible text.
export async function exposedAll(app, selector) {
  const elements = await app.session.findAll(selector);
  return Promise.all(
    elements.map(async (element) => ({
      role: await app.session.call("GET", `/element/${element}/computedrole`),
      name: await app.session.call("GET", `/element/${element}/computedlabel`),
      text: (await app.session.call("GET", `/element/${element}/text`)).trim(),
    })),
  );
}

// What assistive technology is told of the element `selector` finds (":focus" for the focused
// one; the `index`th of them when several match): the role and name the engine computes, and the
// states and place its attributes give.
export async function exposed(app, selector, index = 0) {
  const element = (await app.session.findAll(selector))[index];
  if (element === undefined) throw new Error(`no element ${selector} at ${index}`);
  const role = await app.session.call("GET", `/element/${element}/computedrole`);
  const name = await app.session.call("GET", `/element/${element}/computedlabel`);
  const states = await app.session.execute(
    `const element = document.querySelectorAll(arguments[0])[arguments[1]];
     const states = ["aria-expanded", "aria-haspopup", "aria-selected", "aria-pressed", "aria-posinset", "aria-setsize"];
     return Object.fromEntries(states.filter((state) => element.hasAttribute(state)).map((state) => [state.slice(5), element.getAttribute(state)]));`,
    selector,
    index,
  );
  return { role, name, ...states };
}

// What a screen reader is told over AT-SPI (assistive.py, run by Debian's Python, which holds
// its bindings): `spokenFocus` gives the focused element's role, name and description, the
// description being what WebDriver does not compute, and whether it is read as available; `liveRegions` the live regions shown, with
// their politeness and text.
const python = process.env.LUMEVRIN_E2E_PYTHON ?? "/usr/bin/python3";
const assistive = (mode) =>
  JSON.parse(execFileSync(python, [path.join(here, "..", "assistive.py"), mode], { encoding: "utf8", timeout: 60_000 }));
export const spokenFocus = () => assistive("focused");
export const liveRegions = () => assistive("live");

// Reads `read` until `accept` takes its answer (the accessibility tree follows the page a moment
// later), and answers the last reading either way, for the test to compare.
export async function settled(read, accept, timeout = 10_000) {
  for (const start = Date.now(); ; ) {
    const answer = await read();
    if (accept(answer) || Date.now() - start > timeout) return answer;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

// Asserts that the focus is where a keyboard user can go on from: on an element of the page's
// content (main or the sidebar), not the body and not inside a dialog, still in the document,
// and named for assistive technology (WebDriver's computed label; a heading focused by script
// is named by its text). Answers its computed role and name.
export async function assertFocusNamedInPage(app, step) {
  const place = await app.session.execute(
    `const element = document.activeElement;
     if (!element || element === document.body || element === document.documentElement) return "the body";
     if (!element.isConnected) return "an element no longer shown";
     if (element.closest("dialog, [role=dialog]")) return "a dialog";
     if (!element.closest("main, aside")) return "outside the page's content: " + element.outerHTML.slice(0, 120);
     return null;`,
  );
  assert.equal(place, null, `${step}: the focus is on ${place}`);
  const { role, name } = await exposed(app, ":focus");
  assert.notEqual(name.trim(), "", `${step}: the focused ${role} has no name`);
  return { role, name };
}
