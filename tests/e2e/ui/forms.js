// The forms and dialogs: fields found by their label, the record choices, saving and closing.

import { Key } from "../webdriver.js";
import { clickText, goTo, press, pressButton, waitForText } from "./page.js";

// The open modal dialog (a record's form, a confirmation).
export const DIALOG = '[role="dialog"]';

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

// Saves the open record form and waits for it to close.
export async function saveForm(app) {
  await clickText(app, "Enregistrer");
  await waitForNoDialog(app);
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

// Whether a modal dialog is open.
export const dialogOpen = (app) => app.session.execute(`return !!document.querySelector(${JSON.stringify(DIALOG)})`);

// Waits until no modal dialog is open.
export const waitForNoDialog = (app) =>
  app.session.waitFor(`return !document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form to close" });

// Closes the open form by Escape and waits for it to go.
export async function closeForm(app) {
  await press(app, Key.ESCAPE);
  await waitForNoDialog(app);
}

// The focused field's label and whether all of it shows inside the box that scrolls the field
// (a dialog's body under its header), as after the engine's check brought an invalid field into view.
export const focusedLabelInView = (app) =>
  app.session.execute(
    `const field = document.activeElement;
     const label = field?.labels?.[0];
     if (!label) return { label: null, inView: false };
     let box = field.parentElement;
     while (box && !(box.scrollHeight > box.clientHeight && /auto|scroll/.test(getComputedStyle(box).overflowY))) box = box.parentElement;
     const shown = (box ?? document.documentElement).getBoundingClientRect();
     const place = label.getBoundingClientRect();
     return { label: label.innerText.trim(), inView: place.top >= shown.top && place.bottom <= shown.bottom };`,
  );
