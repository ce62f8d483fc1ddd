// What a user does on a page, written once for every page test: go to a page through the
// menu or an address, press a button by its text, fill a field by its label, wait for a text.
// Texts are matched after trimming; selectors stay out of the tests where a text will do.

import fs from "node:fs";
import path from "node:path";
import { outputDir } from "./harness.js";
import { Key } from "./webdriver.js";

// With `firstLine`, an element whose visible text begins with a line of its own equal to the
// wanted text matches too (a tile that shows its name above a figure).
const FIND_BY_TEXT = `
  const findByText = (selector, text, firstLine = false) => {
    const wanted = text.trim();
    return [...document.querySelectorAll(selector)].find((element) => {
      const shown = (element.innerText ?? element.textContent ?? "").trim();
      const named = element.getAttribute("aria-label") ?? element.getAttribute("title") ?? "";
      return shown === wanted || named === wanted || (firstLine && shown.split("\\n")[0].trim() === wanted);
    }) ?? null;
  };`;

// Opens a route of the app without reloading the page, as a link would.
export async function goTo(app, path) {
  await app.session.execute(
    `window.history.pushState({}, "", arguments[0]); window.dispatchEvent(new PopStateEvent("popstate"));`,
    path,
  );
  await app.session.waitFor(`return location.pathname === ${JSON.stringify(path)}`, { message: `the page ${path}` });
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

const FIND_FIELD = `
  const findField = (label) => {
    const fields = [...document.querySelectorAll("input, textarea, select")];
    const byLabel = [...document.querySelectorAll("label")].find((element) => element.innerText.trim().replace(/\\s*\\*$/, "") === label);
    return (byLabel && (byLabel.control ?? byLabel.querySelector("input, textarea, select")))
      ?? fields.find((element) => element.getAttribute("aria-label") === label || element.getAttribute("placeholder") === label)
      ?? null;
  };`;

// A choice of one record among many is a button that opens a filterable list box of options
// (drawn only where on screen; the tests' lists are short enough to be drawn whole). The helpers
// below read and pick in it as in a native choice.
const RECORD_CHOICE = `
  const isRecordChoice = (field) => field instanceof HTMLButtonElement && field.hasAttribute("aria-expanded");
  const recordRows = (field) => [...field.parentElement.querySelectorAll("[data-index]")];
  const opened = (field) => new Promise((resolve) => {
    if (field.getAttribute("aria-expanded") !== "true") field.click();
    requestAnimationFrame(() => setTimeout(resolve, 0));
  });`;

// The visible texts of the options of the choice labelled `label`.
export async function optionTexts(app, label) {
  const texts = await app.session.executeAsync(
    `${FIND_FIELD} ${RECORD_CHOICE} const [label, done] = arguments;
     const field = findField(label);
     if (!field) return done(null);
     if (!isRecordChoice(field)) return done([...field.options].map((option) => option.text.trim()));
     opened(field).then(() => {
       const texts = recordRows(field).map((row) => row.textContent.trim());
       field.click();
       done(texts);
     });`,
    label,
  );
  if (texts === null) throw new Error(`no choice labelled ${JSON.stringify(label)}`);
  return texts;
}

// Picks in the choice labelled `label` the option whose visible text is `optionText`.
export async function chooseOption(app, label, optionText) {
  const recordChoice = await app.session.execute(
    `${FIND_FIELD} ${RECORD_CHOICE} const field = findField(arguments[0]); return !!field && isRecordChoice(field);`,
    label,
  );
  if (recordChoice) {
    await app.session.waitFor(
      `${FIND_FIELD} ${RECORD_CHOICE} const field = findField(${JSON.stringify(label)});
       if (field.getAttribute("aria-expanded") !== "true") field.click();
       return recordRows(field).some((row) => row.textContent.trim() === ${JSON.stringify(optionText)});`,
      { message: `the option ${JSON.stringify(optionText)} of ${JSON.stringify(label)}` },
    );
    await app.session.execute(
      `${FIND_FIELD} ${RECORD_CHOICE} const field = findField(arguments[0]);
       recordRows(field).find((row) => row.textContent.trim() === arguments[1]).click();`,
      label,
      optionText,
    );
    return;
  }
  await app.session.waitFor(
    `${FIND_FIELD} const field = findField(${JSON.stringify(label)});
     return !!field && [...field.options].some((option) => option.text.trim() === ${JSON.stringify(optionText)});`,
    { message: `the option ${JSON.stringify(optionText)} of ${JSON.stringify(label)}` },
  );
  const value = await app.session.execute(
    `${FIND_FIELD} const field = findField(arguments[0]);
     return [...field.options].find((option) => option.text.trim() === arguments[1]).value;`,
    label,
    optionText,
  );
  await fillField(app, label, value);
}

// Focuses the field labelled `label` (a record choice's button among them), as Tab would.
export async function focusField(app, label) {
  const found = await app.session.execute(`${FIND_FIELD} const field = findField(arguments[0]); field?.focus(); return !!field;`, label);
  if (!found) throw new Error(`no field labelled ${JSON.stringify(label)}`);
}

// A choice of several records is a group headed by its label: chips (one button per chosen
// record), a filter box and a list box, both named by the heading.
const MULTI_CHOICE = `
  const multiChoice = (heading) => [...document.querySelectorAll("[role=group][aria-labelledby]")]
    .find((group) => document.getElementById(group.getAttribute("aria-labelledby"))?.innerText.trim() === heading);`;

// Focuses the filter box of the choice of several records headed `heading`, as Tab would.
export async function focusMultiChoice(app, heading) {
  const found = await app.session.execute(
    `${MULTI_CHOICE} const filter = multiChoice(arguments[0])?.querySelector("[role=combobox]");
     filter?.focus();
     return !!filter;`,
    heading,
  );
  if (!found) throw new Error(`no choice headed ${JSON.stringify(heading)}`);
}

// The visible texts of the chips of the choice of several records headed `heading`.
export function chipTexts(app, heading) {
  return app.session.execute(
    `${MULTI_CHOICE} return [...multiChoice(arguments[0]).querySelectorAll("button")].map((chip) => chip.innerText.trim());`,
    heading,
  );
}

// What assistive technology is told of the element `selector` finds (":focus" for the focused
// one): the role and name the engine computes, and the states and place its attributes give.
export async function exposed(app, selector) {
  const [element] = await app.session.findAll(selector);
  if (element === undefined) throw new Error(`no element ${selector}`);
  const role = await app.session.call("GET", `/element/${element}/computedrole`);
  const name = await app.session.call("GET", `/element/${element}/computedlabel`);
  const states = await app.session.execute(
    `const element = document.querySelector(arguments[0]);
     const states = ["aria-expanded", "aria-haspopup", "aria-selected", "aria-pressed", "aria-posinset", "aria-setsize"];
     return Object.fromEntries(states.filter((state) => element.hasAttribute(state)).map((state) => [state.slice(5), element.getAttribute(state)]));`,
    selector,
  );
  return { role, name, ...states };
}

// Sets the value of the field whose label (a <label> around or for it, aria-label or placeholder)
// is `label`, through the setter React listens to, then fires input and change.
export async function fillField(app, label, value) {
  const filled = await app.session.execute(
    `${FIND_FIELD} const [label, value] = arguments;
     const field = findField(label);
     if (!field) return false;
     const prototype = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype
       : field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
     Object.getOwnPropertyDescriptor(prototype, "value").set.call(field, value);
     field.dispatchEvent(new Event("input", { bubbles: true }));
     field.dispatchEvent(new Event("change", { bubbles: true }));
     return true;`,
    label,
    value,
  );
  if (!filled) throw new Error(`no field labelled ${JSON.stringify(label)}`);
}

// The visible texts of the cells of every body row of the first table on the page.
export function tableRows(app, selector = "table") {
  return app.session.execute(
    `const table = document.querySelector(arguments[0]);
     return table ? [...table.querySelectorAll("tbody tr")].map((row) => [...row.cells].map((cell) => cell.innerText.trim())) : [];`,
    selector,
  );
}

// The value of the field labelled `label` (a check box's checked state), or undefined when
// there is none.
export function fieldValue(app, label) {
  return app.session.execute(
    `${FIND_FIELD}
     const field = findField(arguments[0]);
     if (!field) return undefined;
     return field.type === "checkbox" ? field.checked : field.value;`,
    label,
  );
}

// Waits until the field labelled `label` holds `value` (a check box: its checked state).
export async function waitForFieldValue(app, label, value) {
  await app.session.waitFor(
    `${FIND_FIELD}
     const field = findField(${JSON.stringify(label)});
     return !!field && (field.type === "checkbox" ? field.checked : field.value) === ${JSON.stringify(value)};`,
    { message: `${JSON.stringify(value)} in the field ${JSON.stringify(label)}` },
  );
}

// Ticks or clears the check box labelled `label` with a click, when it is not so already.
export async function setChecked(app, label, checked) {
  const found = await app.session.execute(
    `${FIND_FIELD}
     const [label, checked] = arguments;
     const box = findField(label);
     if (!box) return false;
     if (box.checked !== checked) box.click();
     return true;`,
    label,
    checked,
  );
  if (!found) throw new Error(`no check box labelled ${JSON.stringify(label)}`);
}

// Clicks the first button reading `text` after the field labelled `label`: the save button of
// a card that holds several.
export async function clickButtonAfter(app, label, text) {
  const clicked = await app.session.execute(
    `${FIND_FIELD}
     const [label, text] = arguments;
     const field = findField(label);
     if (!field) return false;
     const button = [...document.querySelectorAll("button")].find((candidate) =>
       (candidate.innerText ?? "").trim() === text && field.compareDocumentPosition(candidate) & Node.DOCUMENT_POSITION_FOLLOWING);
     if (!button || button.disabled) return false;
     button.scrollIntoView({ block: "center" });
     button.click();
     return true;`,
    label,
    text,
  );
  if (!clicked) throw new Error(`no button ${JSON.stringify(text)} after the field ${JSON.stringify(label)}`);
}

// Types `text` into the sidebar's search box and waits for its list of hits to open; the box
// is emptied first so that the same text opens the list again.
export async function searchFor(app, text) {
  await fillField(app, "Rechercher", "");
  await fillField(app, "Rechercher", text);
  await app.session.waitFor(`return !!document.querySelector("aside div.absolute.top-full")`, { message: "the search hits" });
}

// Waits until the search list shows exactly the hits titled `titles`, in order.
export async function waitForSearchHits(app, titles) {
  await app.session.waitFor(
    `const list = document.querySelector("aside div.absolute.top-full");
     const shown = list ? [...list.querySelectorAll("button > span:first-child")].map((title) => title.innerText.trim()) : null;
     return JSON.stringify(shown) === ${JSON.stringify(JSON.stringify(titles))};`,
    { message: `the search hits ${JSON.stringify(titles)}` },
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

// The day cells of a calendar on the page (elements carrying data-day), in order: the day key,
// whether it is marked as today, the links it holds (text, address, classes) and its other lines.
export function dayCells(app, within = "main") {
  return app.session.execute(
    `return [...document.querySelectorAll(arguments[0] + " [data-day]")].map((cell) => {
       const links = [...cell.querySelectorAll("a")];
       return {
         day: cell.dataset.day,
         today: cell.getAttribute("aria-current") === "date",
         links: links.map((link) => ({ text: link.textContent, href: link.getAttribute("href"), className: link.className })),
         notes: [...cell.querySelectorAll("p")].map((line) => line.textContent),
       };
     });`,
    within,
  );
}

// Types `text` wherever the focus is, one key press per character.
export const typeKeys = (app, text) =>
  app.session.call("POST", "/actions", {
    actions: [{ type: "key", id: "keyboard", actions: [...text].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]) }],
  });

// Reaches the button reading `text` (its text or its name) as Tab would, and presses Enter on it.
export async function pressButton(app, text, within = "body") {
  await app.session.waitFor(
    `return [...document.querySelectorAll(${JSON.stringify(within)} + " button")].some((b) =>
       (b.innerText.trim() || b.getAttribute("aria-label")) === ${JSON.stringify(text)})`,
    { message: `the button ${text}` },
  );
  await app.session.execute(
    `[...document.querySelectorAll(arguments[1] + " button")].find((b) => (b.innerText.trim() || b.getAttribute("aria-label")) === arguments[0]).focus();`,
    text,
    within,
  );
  await app.session.press(Key.ENTER);
}

// The open modal dialog (a record's form, a confirmation).
export const DIALOG = '[role="dialog"]';

// Saves the open record form and waits for it to close.
export async function saveForm(app) {
  await clickText(app, "Enregistrer");
  await app.session.waitFor(`return !document.querySelector('${DIALOG}')`, { message: "the form to close" });
}

// Waits until the page's heading reads `text`.
export function waitForHeading(app, text) {
  return app.session.waitFor(`return document.querySelector("h1")?.textContent === ${JSON.stringify(text)}`, {
    message: `the heading ${text}`,
  });
}

// A script expression for the card (a section) whose heading reads `title`, in any case.
export const cardOf = (title) =>
  `[...document.querySelectorAll("section")].find((card) => card.querySelector("h2")?.innerText.trim().toLowerCase() === ${JSON.stringify(title.toLowerCase())})`;

// Presses the list page's export, answers its save dialog with `file`, and answers the file's
// text once it is written.
export async function exportCsvTo(app, file) {
  await app.answerDialogs(file);
  await clickText(app, "Exporter CSV");
  for (let waited = 0; !fs.existsSync(file) && waited < 100; waited++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return fs.readFileSync(file, "utf8");
}

// Presses the list page's add button and waits for its form, titled `title`.
export async function openAddForm(app, title) {
  await clickText(app, "Ajouter");
  await waitForText(app, title, { within: DIALOG });
}

// Opens the page at `route` and its add form by keyboard (the page's "Ajouter" button pressed by
// Enter), and waits for the form titled `title`.
export async function openAddFormByKeys(app, route, title) {
  await goTo(app, route);
  await pressButton(app, "Ajouter", "main");
  await waitForText(app, title, { within: DIALOG });
}

// Presses the card's grip, moves past the 5 px threshold and on over `target`; the button stays
// down so the test can look at the drag before `release`. The driver's input state is released
// first, and a press that started no drag (the board drawn again under it as a list refetched) is
// let go and tried again.
export async function dragOnto(app, cardSelector, targetSelector) {
  const overlay = "return !!document.querySelector('.rotate-1')";
  for (let attempt = 1; ; attempt++) {
    await app.session.call("DELETE", "/actions");
    const [grip] = await app.session.findAll(`${cardSelector} button`);
    const [target] = await app.session.findAll(targetSelector);
    await app.session.pointer([
      { type: "pointerMove", origin: grip, x: 0, y: 0 },
      { type: "pointerDown", button: 0 },
      { type: "pointerMove", origin: "pointer", x: 0, y: 12, duration: 100 },
      { type: "pointerMove", origin: target, x: 0, y: 0, duration: 300 },
    ]);
    try {
      await app.session.waitFor(overlay, { timeout: attempt < 3 ? 4000 : 20000, message: "the dragged card's overlay" });
      return;
    } catch (error) {
      if (attempt >= 3) throw error;
      await app.session.pointer([{ type: "pointerUp", button: 0 }]);
    }
  }
}

export const release = (app) => app.session.pointer([{ type: "pause", duration: 100 }, { type: "pointerUp", button: 0 }]);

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
