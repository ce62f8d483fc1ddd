// The actions pages in the real window: the form, the list, the board's drags, the view choice
// across a restart, and the detail page's in-place texts.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { closeApp, launchApp, restartApp } from "./harness.js";
import { create } from "./records.js";
import {
  cardOf,
  clickText,
  dragOnto,
  exportCsvTo,
  fillField,
  goTo,
  openAddForm,
  release,
  tableRows,
  waitForText,
} from "./ui.js";
import { Key } from "./webdriver.js";

const column = (status) => `section[data-status="${status}"]`;
const cardIn = (status, id) => `${column(status)} [data-action-id="${id}"]`;

// Sets an input's value through the setter React listens to.
function setInput(app, selector, value) {
  return app.session.execute(
    `const field = document.querySelector(arguments[0]);
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, arguments[1]);
     field.dispatchEvent(new Event("input", { bubbles: true }));`,
    selector,
    value,
  );
}

// Moves the held card on to `x` px right of `targetSelector`'s centre (its left edge at
// -width/2), the button still down.
async function moveOnto(app, targetSelector, x = 0) {
  const [target] = await app.session.findAll(targetSelector);
  await app.session.pointer([{ type: "pointerMove", origin: target, x: Math.round(x), y: 0, duration: 300 }]);
}

const widthOf = (app, selector) =>
  app.session.execute("return document.querySelector(arguments[0]).getBoundingClientRect().width", selector);

// From now on, the page's update_action calls wait until the test lets them through
// (settleUpdates(app, true)) or fails them as a locked database would (false).
async function holdUpdates(app) {
  await app.session.execute("window.__heldUpdates = [];");
  await app.wrapCommands(`(message, post) => {
    if (JSON.parse(message).command !== "update_action") return post(message);
    return new Promise((resolve, reject) =>
      window.__heldUpdates.push((pass) =>
        pass ? post(message).then(resolve, reject) : reject(new Error('"database is locked"')),
      ),
    );
  }`);
}

async function settleUpdates(app, pass) {
  await app.session.waitFor("return window.__heldUpdates.length > 0", { message: "an update_action call" });
  await app.session.execute("window.__heldUpdates.splice(0).forEach((settle) => settle(arguments[0]))", pass);
}

// Lets the page's calls through as they come again.
const stopHolding = (app) => app.unwrapCommands();

// The ids of the cards a column draws, top first.
const cardsShownIn = (app, status) =>
  app.session.execute(
    "return [...document.querySelectorAll(arguments[0])].map((card) => card.dataset.actionId)",
    `${column(status)} [data-action-id]`,
  );

const isIn = (app, status, id) => app.session.execute(`return !!document.querySelector('${cardIn(status, id)}')`);

describe("actions page", () => {
  let app;
  let marie;
  before(async () => {
    app = await launchApp();
    marie = await create(app, "person", { firstName: "Marie", lastName: "Curie" });
    await goTo(app, "/actions");
  });
  after(() => closeApp(app));

  test("an action for tomorrow 10:00 with a bold preparation shows its recipient and an amber status", async () => {
    await openAddForm(app, "Ajouter Action");
    await fillField(app, "Titre", "Appel Marie");
    const tomorrow = await app.session.execute(
      `const d = new Date(); d.setDate(d.getDate() + 1);
       const pad = (n) => String(n).padStart(2, "0");
       return { date: d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()),
                utc: new Date(d.getFullYear(), d.getMonth(), d.getDate(), 10, 0).toISOString() };`,
    );
    await fillField(app, "Date prévue", tomorrow.date);
    await setInput(app, '[role=dialog] input[type="time"]', "10:00");
    await clickText(app, "Marie Curie", "[role=option]");
    await app.session.type("[role=dialog] .tiptap", "Ordre du jour");
    await app.session.press(Key.CONTROL, "a");
    await app.session.click('[role=dialog] button[title="Gras"]');
    await clickText(app, "Enregistrer");
    await app.session.waitFor("return !document.querySelector('[role=dialog]')", { message: "the form to close" });

    const [stored] = (await app.invoke("list_actions")).value;
    assert.equal(stored.scheduledDate, tomorrow.utc);
    assert.equal(stored.preparation, "<p><strong>Ordre du jour</strong></p>");
    assert.deepEqual(stored.toPersonIds, [marie.id]);

    await waitForText(app, "Appel Marie", { within: "table" });
    const [row] = await tableRows(app);
    assert.deepEqual([row[0], row[2], row[4]], ["Appel Marie", "Marie Curie", "to do"]);
    assert.equal(await app.session.execute("return document.querySelector('tbody .badge').classList.contains('bg-amber-100')"), true);
  });

  test("dragging the card to the in-progress column makes it blue, and it stays after a reload", async () => {
    await clickText(app, "Kanban");
    const [action] = (await app.invoke("list_actions")).value;
    await app.session.waitFor(`return !!document.querySelector('${cardIn("to do", action.id)}')`);
    await dragOnto(app, cardIn("to do", action.id), column("in progress"));
    await release(app);
    await app.session.waitFor(
      `return document.querySelector('${cardIn("in progress", action.id)} .badge')?.classList.contains('bg-blue-100')`,
      { message: "the card, blue, in the in-progress column" },
    );
    assert.equal((await app.invoke("get_action", { id: action.id })).value.status, "in progress");

    await app.session.refresh();
    await app.waitForApp();
    await app.session.waitFor(`return !!document.querySelector('${cardIn("in progress", action.id)}')`, {
      message: "the card in the in-progress column after the reload",
    });
  });

  test("a card dropped on its own column sends no update", async () => {
    const [action] = (await app.invoke("list_actions")).value;
    await app.recordCommands();
    await dragOnto(app, cardIn("in progress", action.id), column("in progress"));
    await release(app);
    await app.session.waitFor("return !document.querySelector('.rotate-1')", { message: "the drag to end" });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await app.commandsSent("update_action"), []);
    assert.equal(await app.session.execute(`return !!document.querySelector('${cardIn("in progress", action.id)}')`), true);
  });

  test("a short press on the grip starts no drag", async () => {
    const [action] = (await app.invoke("list_actions")).value;
    const [grip] = await app.session.findAll(`${cardIn("in progress", action.id)} button`);
    await app.session.pointer([
      { type: "pointerMove", origin: grip, x: 0, y: 0 },
      { type: "pointerDown", button: 0 },
      { type: "pointerMove", origin: "pointer", x: 3, y: 0, duration: 50 },
    ]);
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await app.session.execute("return !!document.querySelector('.rotate-1')"), false);
    await release(app);
    assert.deepEqual(await app.commandsSent("update_action"), []);
  });

  test("the export proposes actions.csv and writes the chosen file", async () => {
    const target = path.join(app.folders.root, "export.csv");
    assert.match(await exportCsvTo(app, target), /Appel Marie/);
    const calls = await app.dialogCalls();
    assert.deepEqual(calls.at(-1).options, { defaultPath: "actions.csv", filters: [{ name: "CSV", extensions: ["csv"] }] });
  });

  test("the view choice survives a restart", async () => {
    app = await restartApp(app);
    await goTo(app, "/actions");
    await app.session.waitFor(`return !!document.querySelector('${column("done")}')`, { message: "the board" });
    assert.equal(await app.session.execute("return document.querySelector('table')"), null);
  });
});

describe("the board's drops", () => {
  let app;
  before(async () => {
    app = await launchApp();
    // More cards than a column shows at once: a card's node can leave the window.
    for (let i = 0; i < 40; i++) await create(app, "action", { title: `Carte ${String(i).padStart(2, "0")}` });
    // Created behind the page's back: a reload forgets the lists it holds.
    await app.session.execute("localStorage.setItem('actions.viewMode', 'kanban')");
    await app.session.refresh();
    await app.waitForApp();
    await goTo(app, "/actions");
    await app.session.waitFor(`return !!document.querySelector('${column("to do")} [data-action-id]')`, { message: "the board" });
  });
  after(() => closeApp(app));

  test("a card lands in the column under the pointer, though most of it lies over the next one", async () => {
    const [card] = await cardsShownIn(app, "to do");
    const width = await widthOf(app, column("in progress"));
    // Held by its grip on the left edge, the card stretches from the pointer far into "Terminée".
    await dragOnto(app, cardIn("to do", card), column("to do"));
    await moveOnto(app, column("in progress"), width / 2 - 12);
    await release(app);
    await app.session.waitFor(`return !!document.querySelector('${cardIn("in progress", card)}')`, {
      message: "the card in the in-progress column",
    });
    assert.equal((await app.invoke("get_action", { id: card })).value.status, "in progress");
  });

  test("a dropped card moves at once, and goes back to its column when the update fails", async () => {
    const [card] = await cardsShownIn(app, "to do");
    await holdUpdates(app);
    try {
      await dragOnto(app, cardIn("to do", card), column("done"));
      await release(app);
      // The update is still unanswered: the card already shows in its new column.
      await app.session.waitFor(
        `return !!document.querySelector('${cardIn("done", card)}') && !document.querySelector('${cardIn("to do", card)}')`,
        { message: "the card in the done column before the update answers" },
      );
      await settleUpdates(app, false);
      await app.session.waitFor(
        `return !!document.querySelector('${cardIn("to do", card)}') && !document.querySelector('${cardIn("done", card)}')`,
        { message: "the card back in its former column" },
      );
    } finally {
      await stopHolding(app);
    }
    assert.equal((await app.invoke("get_action", { id: card })).value.status, "to do");
  });

  test("a card whose place scrolled out of its column during the drag still moves", async () => {
    const [, card, next] = await cardsShownIn(app, "to do");
    await dragOnto(app, cardIn("to do", card), column("to do"));
    await app.session.execute(
      `const area = document.querySelector('${column("to do")} [data-drop-area]'); area.scrollTop = area.scrollHeight;`,
    );
    await app.session.waitFor(`return !document.querySelector('${cardIn("to do", next)}')`, {
      message: "the column scrolled past its first cards",
    });
    await moveOnto(app, column("done"));
    await release(app);
    await app.session.waitFor(`return !!document.querySelector('${cardIn("done", card)}')`, {
      message: "the card in the done column",
    });
    assert.equal((await app.invoke("get_action", { id: card })).value.status, "done");
  });
});

describe("action detail page", () => {
  let app;
  before(async () => {
    app = await launchApp();
    await app.session.execute("window.__ran = null");
  });
  after(() => closeApp(app));

  const saveButton = (title) =>
    `[...${cardOf(title)}.querySelectorAll("button")].find((b) => b.innerText.trim() === "Enregistrer")`;

  async function openAction(members) {
    const action = await create(app, "action", { title: "Point projet", ...members });
    await goTo(app, `/actions/${action.id}`);
    await waitForText(app, "Point projet", { within: "h1" });
    return action;
  }

  test("stored scripts and handlers never run; a link opens through the opener and the page stays", async () => {
    await openAction({
      preparation:
        '<p>Voir <a href="https://example.com/doc" target="_blank">le document</a>' +
        '<img src="missing.png" onerror="window.__ran = \'onerror\'"></p><script>window.__ran = "script"</script>',
    });
    await waitForText(app, "le document");
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await app.session.execute("return window.__ran"), null);
    assert.equal(await app.session.execute(`return ${cardOf("Préparation")}.querySelector("img").hasAttribute("onerror")`), false);

    const page = await app.session.execute("return location.pathname");
    await app.session.click(".prose a");
    await app.waitForOpened(1);
    assert.deepEqual(await app.opened(), [{ kind: "url", target: "https://example.com/doc" }]);
    assert.equal(await app.session.execute("return location.pathname"), page);
  });

  test("Save stays disabled until the text changes; an emptied conclusion shows -", async () => {
    const action = await openAction({ conclusion: "<p>Signé</p>" });
    await app.session.execute(`${cardOf("Conclusion")}.querySelector("button").click()`);
    await app.session.waitFor(`return !!${cardOf("Conclusion")}.querySelector(".tiptap")`, { message: "the editor" });
    assert.equal(await app.session.execute(`return ${saveButton("Conclusion")}.disabled`), true);

    await app.session.type(".tiptap", " ");
    await app.session.press(Key.CONTROL, "a");
    await app.session.press(Key.BACKSPACE);
    await app.session.waitFor(`return !${saveButton("Conclusion")}.disabled`, { message: "Save to be enabled" });
    await app.session.execute(`${saveButton("Conclusion")}.click()`);
    await app.session.waitFor(
      `return ${cardOf("Conclusion")}.querySelector(".text-slate-400")?.innerText === "-"`,
      { message: "the empty sign" },
    );
    assert.equal((await app.invoke("get_action", { id: action.id })).value.conclusion, null);
  });
});
