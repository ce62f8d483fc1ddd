// What the window shows and tells assistive technology: its size, a screenshot, the focused
// element and the role and name the engine computes.

import fs from "node:fs";
import path from "node:path";
import { outputDir } from "../harness.js";
import { DIALOG } from "./forms.js";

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
