// What a user does on a page, written once for every page test: go to a page through the
// menu or an address, press a button by its text, fill a field by its label, wait for a text.
// Texts are matched after trimming; selectors stay out of the tests where a text will do.

const FIND_BY_TEXT = `
  const findByText = (selector, text) => {
    const wanted = text.trim();
    return [...document.querySelectorAll(selector)].find((element) => {
      const shown = (element.innerText ?? element.textContent ?? "").trim();
      const named = element.getAttribute("aria-label") ?? element.getAttribute("title") ?? "";
      return shown === wanted || named === wanted;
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
// text, accessible name or title is `text`, once it is there.
export async function clickText(app, text, selector = "button, a, [role=button], [role=tab], [role=option]") {
  await app.session.waitFor(
    `${FIND_BY_TEXT} const found = findByText(${JSON.stringify(selector)}, ${JSON.stringify(text)}); return !!found && !found.disabled;`,
    { message: `a clickable ${JSON.stringify(text)}` },
  );
  const clicked = await app.session.execute(
    `${FIND_BY_TEXT} const found = findByText(arguments[0], arguments[1]); if (!found) return false; found.scrollIntoView({ block: "center" }); found.click(); return true;`,
    selector,
    text,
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

// The visible texts of the options of the choice labelled `label`.
export async function optionTexts(app, label) {
  const texts = await app.session.execute(
    `${FIND_FIELD} const field = findField(arguments[0]);
     return field ? [...field.options].map((option) => option.text.trim()) : null;`,
    label,
  );
  if (texts === null) throw new Error(`no choice labelled ${JSON.stringify(label)}`);
  return texts;
}

// Picks in the choice labelled `label` the option whose visible text is `optionText`.
export async function chooseOption(app, label, optionText) {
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
