// Acting on a page by what a user sees: go to a page, press a button or link found by its text,
// type and press keys, wait for a text or a heading.

import { Key } from "../webdriver.js";

// An element matches by its visible text, its name (aria-label) or its title. With `firstLine`,
// an element whose visible text begins with a line of its own equal to the wanted text matches
// too (a tile that shows its name above a figure).
const FIND_BY_TEXT = `
  const findByText = (selector, text, firstLine = false) => {
    const wanted = text.trim();
    return [...document.querySelectorAll(selector)].find((element) => {
      const shown = (element.innerText ?? element.textContent ?? "").trim();
      // A row's button is named with its record ("Modifier Marie Dupont") under a one-word title.
      const named = [element.getAttribute("aria-label"), element.getAttribute("title")];
      return shown === wanted || named.includes(wanted) || (firstLine && shown.split("\\n")[0].trim() === wanted);
    }) ?? null;
  };`;

// Opens a route of the app without reloading the page, as a link would, and waits until the new
// page is drawn: the router draws it as a transition, during which the old page stays shown and
// takes clicks and keys. Another kind of page is drawn when the old page's content is gone; the
// same kind (another record's page) reuses it, and is drawn at the first change in it.
export async function goTo(app, path) {
  await app.session.execute(
    `const path = arguments[0];
     const shown = document.querySelector("main > div > *");
     const segments = (route) => route.toLowerCase().split("/").filter(Boolean);
     const [from, to] = [segments(location.pathname), segments(path)];
     const sameKind = from.length === to.length && from[0] === to[0];
     const state = { drawn: !shown || from.join("/") === to.join("/") };
     window.__lumevrinGoTo = state;
     if (!state.drawn) {
       const observer = new MutationObserver(() => {
         if (!sameKind && shown.isConnected) return;
         state.drawn = true;
         observer.disconnect();
       });
       observer.observe(document.querySelector("main"), { childList: true, subtree: true, characterData: true });
     }
     window.history.pushState({}, "", path);
     window.dispatchEvent(new PopStateEvent("popstate"));`,
    path,
  );
  await app.session.waitFor(`return location.pathname === ${JSON.stringify(path)} && window.__lumevrinGoTo?.drawn`, {
    message: `the page ${path}`,
  });
}

// Waits until `text` is shown somewhere on the page (or inside `within`).
export async function waitForText(app, text, { within = "body", timeout } = {}) {
  await app.session.waitFor(
    `return (document.querySelector(${JSON.stringify(within)})?.innerText ?? "").includes(${JSON.stringify(text)})`,
    { timeout, message: `the text ${JSON.stringify(text)}` },
  );
}

// Waits until `text` is no longer shown on the page.
export async function waitForNoText(app, text, { within = "body", timeout } = {}) {
  await app.session.waitFor(
    `return !(document.querySelector(${JSON.stringify(within)})?.innerText ?? "").includes(${JSON.stringify(text)})`,
    { timeout, message: `the text ${JSON.stringify(text)} to go` },
  );
}

// Clicks the first element matching `selector` (buttons and links by default) whose visible
// text, accessible name or title is `text` (or whose first line is, with `firstLine`), once it
// is there.
export async function clickText(
  app,
  text,
  selector = "button, a, [role=button], [role=tab], [role=option]",
  { firstLine = false } = {},
) {
  await app.session.waitFor(
    `${FIND_BY_TEXT} const found = findByText(${JSON.stringify(selector)}, ${JSON.stringify(text)}, ${firstLine}); return !!found && !found.disabled;`,
    { message: `a clickable ${JSON.stringify(text)}` },
  );
  const clicked = await app.session.execute(
    `${FIND_BY_TEXT} const found = findByText(arguments[0], arguments[1], arguments[2]); if (!found) return false; found.scrollIntoView({ block: "center" }); found.click(); return true;`,
    selector,
    text,
    firstLine,
  );
  if (!clicked) throw new Error(`nothing to click: ${text}`);
}

// Presses (mouse-down, mouse-up, click) the first element matching `selector` whose text is
// `text`: for the rows that answer the mouse-down itself, such as the tag picker's suggestions.
export async function pressText(app, text, selector = "button, a, [role=button], [role=option]") {
  await app.session.waitFor(
    `${FIND_BY_TEXT} const found = findByText(${JSON.stringify(selector)}, ${JSON.stringify(text)}); return !!found && !found.disabled;`,
    { message: `a pressable ${JSON.stringify(text)}` },
  );
  await app.session.execute(
    `${FIND_BY_TEXT} const found = findByText(arguments[0], arguments[1]);
     for (const type of ["mousedown", "mouseup", "click"]) {
       found.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, button: 0 }));
     }`,
    selector,
    text,
  );
}

// Clicks the element reading `text` that opens the page's own confirmation box, answers the
// box with OK (`accept`) or Cancel, and returns its question. The click goes through the
// driver's own element click, which returns once the box is open; a click from a script
// would be held by the box, and its answer lost.
export async function clickTextAndConfirm(app, text, accept, selector = "button, a, [role=button]") {
  const marked = await app.session.execute(
    `${FIND_BY_TEXT} const found = findByText(arguments[0], arguments[1]);
     if (!found || found.disabled) return false;
     document.querySelectorAll("[data-e2e-target]").forEach((element) => element.removeAttribute("data-e2e-target"));
     found.setAttribute("data-e2e-target", "");
     found.scrollIntoView({ block: "center" });
     return true;`,
    selector,
    text,
  );
  if (!marked) throw new Error(`nothing to click: ${text}`);
  await app.session.click("[data-e2e-target]");
  for (let waited = 0; ; waited += 100) {
    try {
      const question = await app.session.alertText();
      await (accept ? app.session.acceptAlert() : app.session.dismissAlert());
      return question;
    } catch (error) {
      if (waited > 10000) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}

// Types `text` wherever the focus is, one key press per character.
export const typeKeys = (app, text) =>
  app.session.call("POST", "/actions", {
    actions: [{ type: "key", id: "keyboard", actions: [...text].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]) }],
  });

// Reaches the button reading `text` (its text, its name or its title) as Tab would, and presses
// Enter on it.
export async function pressButton(app, text, within = "body") {
  const READS = `const reads = (button, text) =>
    [button.innerText.trim() || button.getAttribute("aria-label"), button.getAttribute("title")].includes(text);`;
  await app.session.waitFor(
    `${READS} return [...document.querySelectorAll(${JSON.stringify(within)} + " button")].some((b) => reads(b, ${JSON.stringify(text)}))`,
    { message: `the button ${text}` },
  );
  await app.session.execute(
    `${READS} [...document.querySelectorAll(arguments[1] + " button")].find((b) => reads(b, arguments[0])).focus();`,
    text,
    within,
  );
  await app.session.press(Key.ENTER);
}

// Gives the focus, as Tab would, to the first element matching `selector` (buttons and links by
// default) whose visible text, name or title is `text` (or whose first line is, with
// `firstLine`), inside the element the script expression `within` answers (`cardOf(…)`,
// `listItemOf(…)`); the test then presses its keys there.
export async function focusByText(
  app,
  text,
  { selector = "button, a", within = "document", firstLine = false } = {},
) {
  const find = `
    const scope = ${within};
    const wanted = ${JSON.stringify(text.trim())};
    const found = scope ? [...scope.querySelectorAll(${JSON.stringify(selector)})].find((element) => {
      const shown = (element.innerText ?? "").trim();
      return shown === wanted || element.getAttribute("aria-label") === wanted || element.getAttribute("title") === wanted
        || (${firstLine} && shown.split("\\n")[0].trim() === wanted);
    }) : null;`;
  await app.session.waitFor(`${find} return !!found && !found.disabled;`, { message: `a focusable ${JSON.stringify(text)}` });
  await app.session.execute(`${find} found.scrollIntoView({ block: "center" }); found.focus();`);
}

// A script expression for the list item (a file of the attachments panel, a line) showing `text`.
export const listItemOf = (text) =>
  `[...document.querySelectorAll("li")].find((item) => item.innerText.includes(${JSON.stringify(text)}))`;

// Waits until the page's heading reads `text`.
export function waitForHeading(app, text) {
  return app.session.waitFor(`return document.querySelector("h1")?.textContent === ${JSON.stringify(text)}`, {
    message: `the heading ${text}`,
  });
}

// Waits until the page's heading reads `text` and has the focus, as after a page opened from a
// link inside another.
export async function waitForHeadingFocused(app, text) {
  await waitForHeading(app, text);
  await app.session.waitFor(`return document.activeElement === document.querySelector("h1")`, {
    message: `the focus on the heading ${text}`,
  });
}

// Switches the interface to the language whose button reads `label` ("English", "Français") on
// the settings page, and waits for that page's heading to read `heading` in it.
export async function switchLanguage(app, label, heading) {
  await goTo(app, "/settings");
  await clickText(app, label);
  await waitForHeading(app, heading);
}

// A script expression for the card (a section) whose heading reads `title`, in any case.
export const cardOf = (title) =>
  `[...document.querySelectorAll("section")].find((card) => card.querySelector("h2")?.innerText.trim().toLowerCase() === ${JSON.stringify(title.toLowerCase())})`;

// Presses `keys` together wherever the focus is.
export const press = (app, ...keys) => app.session.press(...keys);
