// What a user does on a page, written once for every page test: go to a page through the
// menu or an address, press a button by its text, fill a field by its label, wait for a text.
// Texts are matched after trimming; selectors stay out of the tests where a text will do.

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

// Sets the value of the field whose label (a <label> around or for it, aria-label or placeholder)
// is `label`, through the setter React listens to, then fires input and change.
export async function fillField(app, label, value) {
  const filled = await app.session.execute(
    `const [label, value] = arguments;
     const fields = [...document.querySelectorAll("input, textarea, select")];
     const byLabel = [...document.querySelectorAll("label")].find((element) => element.innerText.trim().replace(/\\s*\\*$/, "") === label);
     const field = (byLabel && (byLabel.control ?? byLabel.querySelector("input, textarea, select")))
       ?? fields.find((element) => element.getAttribute("aria-label") === label || element.getAttribute("placeholder") === label);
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
