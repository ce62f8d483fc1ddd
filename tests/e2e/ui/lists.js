// The lists a page shows: table rows, search hits, calendar days, the board's drag and drop, and
// a list's CSV export.

import fs from "node:fs";
import { fillField } from "./forms.js";
import { clickText } from "./page.js";

// The visible texts of the cells of every body row of the first table on the page.
export function tableRows(app, selector = "table") {
  return app.session.execute(
    `const table = document.querySelector(arguments[0]);
     return table ? [...table.querySelectorAll("tbody tr")].map((row) => [...row.cells].map((cell) => cell.innerText.trim())) : [];`,
    selector,
  );
}

// Types `text` into the sidebar's search box and waits for its list of hits to open; the box
// is emptied first so that the same text opens the list again.
export async function searchFor(app, text) {
  await fillField(app, "Rechercher", "");
  await fillField(app, "Rechercher", text);
  await app.session.waitFor(`return !!document.querySelector("aside div.absolute.top-full")`, { message: "the search hits" });
}

// Waits until the search list shows exactly the hits titled `titles`, in order (null: no list).
export async function waitForSearchHits(app, titles) {
  await app.session.waitFor(
    `const list = document.querySelector("aside div.absolute.top-full");
     const shown = list ? [...list.querySelectorAll("button > span:first-child")].map((title) => title.innerText.trim()) : null;
     return JSON.stringify(shown) === ${JSON.stringify(JSON.stringify(titles))};`,
    { message: `the search hits ${JSON.stringify(titles)}` },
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
