// One tour of the program by keyboard alone, in French and in English: a record opened from its
// list, a tag added and removed, a note edited in place, a file removed, an action's status
// changed on the board, an edit on the board left by a press on blank space and a scroll, a
// search left by Escape and by Tab, the calendar moved one period, a record deleted through the
// confirmation, the guide read to its end and an update check. After every step the focus is on
// a named control of the page, where the user can go on from, never on the body; only where the
// user let it go (the press on blank space) it stays where it fell.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { closeApp } from "./harness.js";
import { create, ok } from "./records.js";
import {
  DIALOG,
  assertFocusNamedInPage,
  cardOf,
  exposed,
  focusByText,
  focusField,
  focusIsIn,
  focusRing,
  listItemOf,
  focused,
  liveRegions,
  press,
  pressButton,
  setWindowSize,
  settled,
  spokenFocus,
  switchLanguage,
  typeKeys,
  waitForHeading,
  waitForHeadingFocused,
  waitForNoDialog,
  waitForNoText,
  waitForSearchHits,
  waitForText,
} from "./ui.js";
import { launchAppWithUnreachableFeed } from "./updateFeed.js";
import { Key } from "./webdriver.js";

const ACTION = "Revue du contrat";

// The system's texts the tour reads, per language; `switchTo` is the language's button on the
// settings page and the settings' heading in it (French is the start).
const LANGUAGES = [
  {
    language: "French",
    switchTo: null,
    people: "Personnes",
    actions: "Actions",
    calendar: "Calendrier",
    settings: "Paramètres",
    edit: "Modifier",
    save: "Enregistrer",
    delete: "Supprimer",
    confirm: "Confirmer",
    remove: "Retirer",
    open: "Ouvrir",
    tagField: "Rechercher ou créer un tag…",
    preparation: "Préparation",
    status: "Statut",
    board: "Kanban",
    nextPeriod: "Période suivante",
    checkUpdates: "Vérifier les mises à jour",
    checkFailed: "Impossible de vérifier les mises à jour : ",
    guide: "Guide utilisateur",
    guideEnd: "Raccourcis clavier",
  },
  {
    language: "English",
    switchTo: ["English", "Settings"],
    people: "People",
    actions: "Actions",
    calendar: "Calendar",
    settings: "Settings",
    edit: "Edit",
    save: "Save",
    delete: "Delete",
    confirm: "Confirm",
    remove: "Remove",
    open: "Open",
    tagField: "Search or create a tag…",
    preparation: "Preparation",
    status: "Status",
    board: "Kanban",
    nextPeriod: "Next period",
    checkUpdates: "Check for updates",
    checkFailed: "Could not check for updates: ",
    guide: "User Guide",
    guideEnd: "Keyboard Shortcuts",
  },
];

// A search left by keys: Escape on its hit gives the box the focus back, Tab past its last hit
// goes on to the menu and closes the hits, whose text stays. A screen reader hears the box as an
// open combobox and the number of hits.
const SEARCH_TEXTS = {
  French: { box: "Rechercher", oneHit: "1 résultat", firstMenuLink: "Tableau de bord", hits: "Résultats de la recherche" },
  English: { box: "Search", oneHit: "1 result", firstMenuLink: "Dashboard", hits: "Search results" },
};
const SEARCH_BOX = "aside [role=combobox]";
async function leaveSearchByEscapeAndTab(app, language) {
  const texts = SEARCH_TEXTS[language];
  await press(app, Key.CONTROL, "k");
  await typeKeys(app, "Revue");
  await waitForSearchHits(app, [ACTION]);
  const spoken = await settled(spokenFocus, (answer) => answer?.expanded === true);
  assert.deepEqual(
    { role: spoken.role, name: spoken.name, expanded: spoken.expanded },
    { role: "combo box", name: texts.box, expanded: true },
  );
  const regions = await settled(liveRegions, (answer) => answer.some((region) => region.text === texts.oneHit));
  assert.ok(
    regions.some((region) => region.live === "polite" && region.text === texts.oneHit),
    `a polite region reading ${texts.oneHit}: ${JSON.stringify(regions)}`,
  );
  // The box says that it opens a dialog, whose hits Tab reaches; the arrows stay in the box.
  assert.equal((await exposed(app, SEARCH_BOX)).haspopup, "dialog");
  await press(app, Key.ARROW_DOWN);
  assert.equal((await focused(app)).role, "combobox");

  await press(app, Key.TAB);
  assert.equal((await focused(app)).name.split("\n")[0], ACTION);
  const hit = await settled(spokenFocus, (answer) => answer?.dialog !== null && answer?.dialog !== undefined);
  assert.equal(hit.dialog.name, texts.hits);
  await press(app, Key.ESCAPE);
  await waitForSearchHits(app, null);
  assert.deepEqual(await assertFocusNamedInPage(app, "the search left by Escape"), { role: "combobox", name: texts.box });

  await press(app, Key.BACKSPACE);
  await waitForSearchHits(app, [ACTION]);
  await press(app, Key.TAB);
  await press(app, Key.TAB);
  await waitForSearchHits(app, null);
  assert.deepEqual(await assertFocusNamedInPage(app, "the search left by Tab"), { role: "link", name: texts.firstMenuLink });
  assert.equal(await app.session.execute(`return document.querySelector(${JSON.stringify(SEARCH_BOX)}).value`), "Revu");
}

// An edit saved by keys on the board, for a card whose status stays: the focus comes back to the
// card's edit button. A press on blank space lets it go, and the cards the column draws as the
// wheel scrolls it leave it where it fell.
const SCROLLED_CARDS = 30;
async function editOnTheBoardThenPressBesideAndScroll(app, t) {
  for (let number = 1; number <= SCROLLED_CARDS; number++) {
    await create(app, "action", { title: `Suivi ${String(number).padStart(2, "0")}` });
  }
  await app.session.refresh(); // the records were made behind the page's back
  await app.waitForApp();
  await focusByText(app, t.actions, { selector: "aside a" });
  await press(app, Key.ENTER);
  await waitForHeading(app, t.actions);
  const column = `section[data-status="to do"]`;
  await app.session.waitFor(`return document.querySelectorAll(${JSON.stringify(`${column} [data-action-id]`)}).length > 3`, {
    message: "the board's first column",
  });
  const title = await app.session.execute(
    `return document.querySelector(${JSON.stringify(`${column} [data-action-id] a`)}).innerText.trim()`,
  );
  const edit = `${t.edit} ${title}`;
  await focusByText(app, edit, { selector: "main button" });
  await press(app, Key.ENTER);
  await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form" });
  await focusByText(app, t.save, { within: `document.querySelector(${JSON.stringify(DIALOG)})` });
  await press(app, Key.ENTER);
  await waitForNoDialog(app);
  await app.session.waitFor(`return document.activeElement?.getAttribute("aria-label") === ${JSON.stringify(edit)}`, {
    message: "the focus back on the card's edit button",
  });
  assert.deepEqual(await assertFocusNamedInPage(app, "the card saved"), { role: "button", name: edit });

  // A point of the page that nothing takes a press on: the board's blank space beside the heading.
  const blank = await app.session.execute(
    `const heading = document.querySelector("main h1").getBoundingClientRect();
     const y = Math.round(heading.top + heading.height / 2);
     for (let x = Math.round(heading.right) + 16; x < innerWidth; x += 8) {
       const element = document.elementFromPoint(x, y);
       if (element && document.querySelector("main").contains(element)
         && !element.closest("a, button, input, select, textarea, h1, [data-record-id]")) return { x, y };
     }
     return null;`,
  );
  assert.ok(blank, "blank space beside the heading");
  await app.session.pointer([
    { type: "pointerMove", origin: "viewport", x: blank.x, y: blank.y },
    { type: "pointerDown", button: 0 },
    { type: "pointerUp", button: 0 },
  ]);
  // Where the press let the focus fall: the page, or the page area where it takes the focus.
  const fell = await app.session.execute(
    `window.__tourFocusAfterPress = document.activeElement;
     return !document.activeElement.closest("[data-record-id], aside, dialog") && document.activeElement.tagName !== "H1";`,
  );
  assert.equal(fell, true, "the focus let go by the press");

  const area = await app.session.execute(
    `const box = document.querySelector(${JSON.stringify(`${column} [data-drop-area]`)}).getBoundingClientRect();
     return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`,
  );
  await app.session.call("POST", "/actions", {
    actions: [
      {
        type: "wheel",
        id: "wheel",
        actions: [{ type: "scroll", origin: "viewport", x: area.x, y: area.y, deltaX: 0, deltaY: 2000 }],
      },
    ],
  });
  await app.session.waitFor(
    `return !document.querySelector(${JSON.stringify(`${column} [data-action-id] a`)}).innerText.includes(${JSON.stringify(title)})`,
    { message: "the column scrolled to other cards" },
  );
  await new Promise((resolve) => setTimeout(resolve, 300));
  const place = await app.session.execute(
    "return document.activeElement === window.__tourFocusAfterPress ? 'kept' : document.activeElement.outerHTML.slice(0, 120)",
  );
  assert.equal(place, "kept", "the focus stays where the press let it fall");
}

for (const t of LANGUAGES) {
  describe(`a keyboard tour in ${t.language}`, () => {
    let app;
    let marie;
    let action;
    before(async () => {
      app = await launchAppWithUnreachableFeed();
      marie = await create(app, "person", { firstName: "Marie", lastName: "Curie" });
      await create(app, "person", { firstName: "Pierre", lastName: "Curie" });
      await create(app, "person", { firstName: "Paul", lastName: "Langevin" });
      action = await create(app, "action", { title: ACTION, preparation: "<p>Ordre du jour</p>", toPersonIds: [marie.id] });
      for (const name of ["a.pdf", "b.pdf"]) {
        const source = path.join(app.folders.root, name);
        fs.writeFileSync(source, name);
        await ok(app, "add_attachment", { entityType: "action", entityId: action.id, sourcePath: source });
      }
      await app.session.refresh(); // the records were made behind the page's back
      await app.waitForApp();
      if (t.switchTo) await switchLanguage(app, ...t.switchTo);
    });
    after(() => closeApp(app));

    // Opens a page from the sidebar's menu by Enter on its link, which keeps the focus.
    const openFromMenu = async (name) => {
      await focusByText(app, name, { selector: "aside a" });
      await press(app, Key.ENTER);
      await waitForHeading(app, name);
      assert.deepEqual(await assertFocusNamedInPage(app, `the menu's ${name}`), { role: "link", name });
    };

    test("opens a record from its list", async () => {
      await openFromMenu(t.people);
      await focusByText(app, "Marie Curie", { selector: "main a" });
      await press(app, Key.ENTER);
      await waitForHeadingFocused(app, "Marie Curie");
      assert.deepEqual(await assertFocusNamedInPage(app, "the record opened"), { role: "heading", name: "Marie Curie" });
    });

    test("adds a tag by typing its name and removes it by its chip", async () => {
      await focusByText(app, t.tagField, { selector: "input" });
      await typeKeys(app, "vip");
      await press(app, Key.ENTER);
      const chip = `${t.remove} vip`;
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(`main button[aria-label="${chip}"]`)})`, {
        message: "the new tag's chip",
      });
      assert.deepEqual(await assertFocusNamedInPage(app, "the tag added"), { role: "textbox", name: t.tagField });

      await focusByText(app, chip, { within: cardOf("Tags") });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !document.querySelector(${JSON.stringify(`main button[aria-label="${chip}"]`)})`, {
        message: "the chip removed",
      });
      assert.deepEqual(await assertFocusNamedInPage(app, "the tag removed"), { role: "textbox", name: t.tagField });
      assert.deepEqual(await ok(app, "get_person_tags", { personId: marie.id }), []);
    });

    test("follows a link to an action and edits its note in place", async () => {
      await focusByText(app, ACTION, { selector: "main a" });
      await press(app, Key.ENTER);
      await waitForHeadingFocused(app, ACTION);
      await assertFocusNamedInPage(app, "the action opened");

      await focusByText(app, t.edit, { within: cardOf(t.preparation) });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return document.activeElement?.classList.contains("tiptap")`, { message: "the editor focused" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the note's editor"), { role: "textbox", name: t.preparation });
      await press(app, Key.END);
      await typeKeys(app, " relu");
      await focusByText(app, t.save, { within: cardOf(t.preparation) });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !${cardOf(t.preparation)}.querySelector(".tiptap")`, { message: "the editor closed" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the note saved"), { role: "button", name: `${t.edit} ${t.preparation}` });
      assert.equal(await focusIsIn(app, cardOf(t.preparation)), true);
      await waitForText(app, "Ordre du jour relu", { within: "main" });
    });

    test("removes a file", async () => {
      await focusByText(app, t.delete, { within: listItemOf("a.pdf") });
      await press(app, Key.ENTER);
      await waitForNoText(app, "a.pdf", { within: "main" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the file removed"), { role: "button", name: `${t.open} b.pdf` });
      assert.equal(await focusIsIn(app, listItemOf("b.pdf")), true);
    });

    test("changes an action's status on the board through its form", async () => {
      await openFromMenu(t.actions);
      await focusByText(app, t.board, { selector: "main button" });
      await press(app, Key.ENTER);
      const card = (status) => `section[data-status="${status}"] [data-action-id="${action.id}"]`;
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(card("to do"))})`, { message: "the card" });
      assert.equal((await assertFocusNamedInPage(app, "the board shown")).name, t.board);

      await focusByText(app, ACTION, { selector: "main a" });
      await press(app, Key.TAB);
      assert.deepEqual(await assertFocusNamedInPage(app, "the card's edit"), { role: "button", name: `${t.edit} ${ACTION}` });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the form" });
      await focusField(app, t.status);
      await press(app, Key.ARROW_DOWN);
      assert.equal(await app.session.execute("return document.activeElement.value"), "in progress");
      await focusByText(app, t.save, { within: `document.querySelector(${JSON.stringify(DIALOG)})` });
      await press(app, Key.ENTER);
      await waitForNoDialog(app);
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(card("in progress"))})`, {
        message: "the card in its new column",
      });
      // The card is drawn anew in its new column: the focus follows it there, to its edit button.
      assert.deepEqual(await assertFocusNamedInPage(app, "the status changed"), { role: "button", name: `${t.edit} ${ACTION}` });
      assert.equal(await focusIsIn(app, `document.querySelector(${JSON.stringify(card("in progress"))})`), true);
    });

    test("saves an edit on the board, then lets the focus be after a press beside and a scroll", () =>
      editOnTheBoardThenPressBesideAndScroll(app, t));

    test("leaves a search by Escape and by Tab", () => leaveSearchByEscapeAndTab(app, t.language));

    test("moves the calendar one period", async () => {
      await openFromMenu(t.calendar);
      const period = () => app.session.execute(`return document.querySelector("main [aria-live]")?.innerText.trim()`);
      const before = await period();
      await focusByText(app, t.nextPeriod, { selector: "main button" });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return document.querySelector("main [aria-live]")?.innerText.trim() !== ${JSON.stringify(before)}`, {
        message: "the next period",
      });
      assert.deepEqual(await assertFocusNamedInPage(app, "the period moved"), { role: "button", name: t.nextPeriod });
    });

    test("deletes a record through the confirmation", async () => {
      await openFromMenu(t.people);
      await focusByText(app, `${t.delete} Pierre Curie`, { selector: "main button" });
      await press(app, Key.ENTER);
      await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(DIALOG)})`, { message: "the confirmation" });
      assert.deepEqual(await exposed(app, ":focus"), { role: "button", name: t.confirm });
      await press(app, Key.ENTER);
      await waitForNoDialog(app);
      await waitForNoText(app, "Pierre Curie", { within: "main" });
      const { role, name } = await assertFocusNamedInPage(app, "the record deleted");
      assert.equal(role, "link");
      assert.ok(["Marie Curie", "Paul Langevin"].includes(name), `the focus on a listed record's name, not ${name}`);
    });

    test("reads the guide to its end by keys, in a small window", async () => {
      await setWindowSize(app, 1024, 640);
      try {
        await openFromMenu(t.guide);
        // The page area comes after the menu's links, and scrolls by the keys once it has the focus.
        for (let stops = 0; (await exposed(app, ":focus")).role !== "main"; stops += 1) {
          assert.ok(stops < 5, "the page area is a Tab stop right after the menu");
          await press(app, Key.TAB);
        }
        assert.deepEqual(await assertFocusNamedInPage(app, "the page area"), { role: "main", name: t.guide });
        assert.notEqual(await focusRing(app), null, "the page area shows its focus");
        const endInView = () =>
          app.session.execute(
            `const end = [...document.querySelectorAll("main h2")].find((heading) => heading.innerText.trim() === arguments[0]);
             const shown = document.querySelector("main").getBoundingClientRect();
             const card = end.closest("section").getBoundingClientRect();
             return card.top >= shown.top && card.bottom <= shown.bottom;`,
            t.guideEnd,
          );
        assert.equal(await endInView(), false, `“${t.guideEnd}” lies below the window at first`);
        // The engine scrolls by a key in an animation: the next key is pressed once it has ended.
        const pressAndScroll = async (key) => {
          await press(app, key);
          let last = null;
          for (let reads = 0; reads < 20; reads += 1) {
            await new Promise((resolve) => setTimeout(resolve, 100));
            const now = await app.session.execute(`return document.querySelector("main").scrollTop`);
            if (now === last) break;
            last = now;
          }
          return last;
        };
        const focusIsOnPageArea = async () => assert.equal((await exposed(app, ":focus")).role, "main", "the focus stays on the page area");
        let scrolled = 0;
        for (let presses = 0; !(await endInView()); presses += 1) {
          assert.ok(presses < 10, `Page Down brings “${t.guideEnd}” into view`);
          const now = await pressAndScroll(Key.PAGE_DOWN);
          assert.ok(now > scrolled, `Page Down scrolls the page area on from ${scrolled}`);
          scrolled = now;
        }
        await focusIsOnPageArea();
        assert.ok((await pressAndScroll(Key.HOME)) < 1, "Home back at the top");
        await focusIsOnPageArea();
        await pressAndScroll(Key.END);
        assert.equal(
          await app.session.execute(`const main = document.querySelector("main"); return main.scrollTop + main.clientHeight >= main.scrollHeight - 1`),
          true,
          "End at the bottom",
        );
        assert.equal(await endInView(), true);
      } finally {
        await setWindowSize(app, 1280, 800);
      }
    });

    test("runs an update check", async () => {
      await openFromMenu(t.settings);
      await pressButton(app, t.checkUpdates, "main");
      await waitForText(app, t.checkFailed, { within: "main" });
      assert.deepEqual(await assertFocusNamedInPage(app, "the update checked"), { role: "button", name: t.checkUpdates });
    });
  });
}
