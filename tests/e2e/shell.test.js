import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { App, closeApp, launchApp, removeFolders } from "./harness.js";
import { companyInput, ok, personInput } from "./records.js";
import { Key } from "./webdriver.js";

const SEARCH = 'aside input[type="text"]';
const DROPDOWN = "aside div.absolute.top-full";

// Everything the user can read on the screen: the visible texts, line by line, then the texts
// held in attributes (placeholder, image text, accessible names).
const SCREEN_TEXTS = `
  const lines = document.body.innerText.split("\\n").map((line) => line.trim()).filter(Boolean);
  const attributes = [...document.body.querySelectorAll("[placeholder], [alt], [aria-label], [title]")].flatMap(
    (element) => ["placeholder", "alt", "aria-label", "title"]
      .filter((name) => element.hasAttribute(name))
      .map((name) => name + "=" + element.getAttribute(name)),
  );
  return [...lines, ...attributes];`;

const heading = (app) => app.session.text("h1");
const currentLinks = (app) =>
  app.session.execute(`return [...document.querySelectorAll('a[aria-current="page"]')].map((link) => link.textContent)`);
const FOCUSED_IS_SEARCH = `return document.activeElement === document.querySelector(${JSON.stringify(SEARCH)})`;

// Puts the focus on the page itself, out of every field.
const focusPage = (app) => app.session.execute("document.activeElement?.blur()");

describe("the shell in the real window", () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(() => closeApp(app));

  test("every menu entry opens its page and is marked as the current one, without reloading the page", async () => {
    assert.equal(await app.session.execute("return location.pathname"), "/");
    assert.equal(await heading(app), "Tableau de bord");
    assert.deepEqual(await currentLinks(app), ["Tableau de bord"]);
    await app.session.execute("window.__samePage = true");

    for (const [href, label, title] of [
      ["/people", "Personnes", "Personnes"],
      ["/company", "Entreprises", "Entreprises"],
      ["/actions", "Actions", "Actions"],
      ["/projects", "Projets", "Projets"],
      ["/calendar", "Calendrier", "Calendrier"],
      ["/guide", "Guide utilisateur", "Guide utilisateur"],
      ["/settings", "Paramètres", "Paramètres"],
      ["/", "Tableau de bord", "Tableau de bord"],
    ]) {
      await app.session.click(`aside a[href="${href}"]`);
      await app.session.waitFor(`return location.pathname === ${JSON.stringify(href)}`, { message: `the page ${href}` });
      await app.session.waitFor(`return document.querySelector("h1")?.textContent === ${JSON.stringify(title)}`, {
        message: `the heading ${title}`,
      });
      assert.deepEqual(await currentLinks(app), [label], `current entry on ${href}`);
    }
    assert.equal(await app.session.execute("return window.__samePage === true"), true);
  });

  test("a page opened from the menu shows from its top, however far the page before was scrolled", async () => {
    const scrolled = () => app.session.execute(`return document.querySelector("main").scrollTop`);
    for (const [from, open] of [
      ["/guide", `aside a[href="/settings"]`],
      ["/guide", `aside a[href="/calendar"]`],
    ]) {
      await app.session.click(`aside a[href="${from}"]`);
      await app.session.waitFor(`return location.pathname === ${JSON.stringify(from)} && !!document.querySelector("main h1")`);
      await app.session.execute(`const main = document.querySelector("main"); main.scrollTop = main.scrollHeight;`);
      assert.ok((await scrolled()) > 0, `${from} scrolls`);
      await app.session.execute(`document.querySelector(arguments[0]).focus()`, open);
      await app.session.press(Key.ENTER);
      await app.session.waitFor(`return location.pathname !== ${JSON.stringify(from)}`);
      await app.session.waitFor(`return !!document.querySelector("main h1")`);
      assert.equal(await scrolled(), 0, `${open} from ${from}`);
    }
  });

  describe("global search", () => {
    let quentin;
    before(async () => {
      await ok(app, "create_company", { input: companyInput({ name: "Zarbo Industries" }) });
      await ok(app, "create_person", { input: personInput({ firstName: "Zoé", lastName: "Zanetti" }) });
      quentin = await ok(app, "create_person", { input: personInput({ firstName: "Quentin", lastName: "Zarbo" }) });
    });

    test("Ctrl+K focuses the search box from the page and from another text field, selecting its text", async () => {
      await focusPage(app);
      await app.session.press(Key.CONTROL, "k");
      await app.session.waitFor(FOCUSED_IS_SEARCH, { message: "the focus in the search box" });

      await app.session.type(SEARCH, "q");
      // A text field elsewhere on the page has the focus.
      await app.session.execute(
        `const field = document.createElement("input");
         field.id = "elsewhere";
         document.querySelector("main").append(field);
         field.focus();`,
      );
      await app.session.type("#elsewhere", "abc");
      await app.session.press(Key.CONTROL, "k");
      try {
        await app.session.waitFor(FOCUSED_IS_SEARCH, { message: "the focus back in the search box" });
        assert.deepEqual(
          await app.session.execute(`const input = document.activeElement; return [input.value, input.selectionStart, input.selectionEnd]`),
          ["q", 0, 1],
        );
        // Typing now replaces the selected text.
        await app.session.type(SEARCH, "x");
        assert.equal(await app.session.execute(`return document.querySelector(arguments[0]).value`, SEARCH), "x");
      } finally {
        await app.session.execute(`document.getElementById("elsewhere")?.remove()`);
      }
    });

    test("two typed letters send one global_search; Tab then Enter opens the first hit", async () => {
      await app.session.click('aside a[href="/actions"]');
      await app.session.waitFor(`return location.pathname === "/actions"`);
      await app.recordCommands();
      await focusPage(app);
      await app.session.press(Key.CONTROL, "k");
      await app.session.type(SEARCH, "za");

      await app.session.waitFor(`return document.querySelectorAll(${JSON.stringify(DROPDOWN + " button")}).length === 3`, {
        message: "three hits in the dropdown",
      });
      assert.deepEqual(await app.commandsSent("global_search"), [{ query: "za" }]);
      assert.deepEqual(
        await app.session.execute(
          `return [...document.querySelectorAll(arguments[0] + " button")].map((hit) => hit.querySelector("span").textContent)`,
          DROPDOWN,
        ),
        ["Quentin Zarbo", "Zoé Zanetti", "Zarbo Industries"],
      );

      await app.session.press(Key.TAB);
      await app.session.press(Key.ENTER);
      await app.session.waitFor(`return location.pathname === ${JSON.stringify(`/people/${quentin.id}`)}`, {
        message: "the first hit's page",
      });
      await app.session.waitFor(`return document.querySelector("h1")?.textContent === "Quentin Zarbo"`, { message: "the person page" });
      assert.deepEqual(await currentLinks(app), ["Personnes"]);
      assert.equal(await app.session.execute(`return document.querySelector(arguments[0]).value`, SEARCH), "");
      assert.equal(await app.session.execute(`return document.querySelector(arguments[0])`, DROPDOWN), null);
      assert.deepEqual(await app.commandsSent("global_search"), [{ query: "za" }]);
    });

    test("Escape closes the search dropdown and asks every open dialog to close", async () => {
      await app.session.execute(
        `window.__closeRequests = 0;
         document.addEventListener("lumevrin:close-modal", () => window.__closeRequests++);`,
      );
      await app.session.press(Key.CONTROL, "k");
      await app.session.type(SEARCH, "zarbo");
      await app.session.waitFor(`return document.querySelector(${JSON.stringify(DROPDOWN)})?.querySelector("button")`, {
        message: "the dropdown with its hits",
      });

      await app.session.press(Key.ESCAPE);
      await app.session.waitFor(`return document.querySelector(${JSON.stringify(DROPDOWN)}) === null`, {
        message: "the dropdown to close",
      });
      assert.equal(await app.session.execute("return window.__closeRequests"), 1);
      // The text stays; only the dropdown went.
      assert.equal(await app.session.execute(`return document.querySelector(arguments[0]).value`, SEARCH), "zarbo");

      // From the page, with the focus in no field, Escape asks too.
      await focusPage(app);
      await app.session.press(Key.ESCAPE);
      await app.session.waitFor("return window.__closeRequests >= 2", { message: "a second close request" });
      assert.equal(await app.session.execute("return window.__closeRequests"), 2);
    });
  });

  test("Ctrl+N inside a text field is left to the field; on the page the shortcut takes it", async () => {
    await app.session.click('aside a[href="/people"]');
    await app.session.waitFor(`return location.pathname === "/people"`);
    // Whether anything cancelled the key's default, seen once the key has passed the document.
    await app.session.execute(
      `window.__ctrlN = [];
       window.addEventListener("keydown", (event) => {
         if (event.ctrlKey && event.key === "n") window.__ctrlN.push(event.defaultPrevented);
       });`,
    );
    await app.session.press(Key.CONTROL, "k");
    await app.session.type(SEARCH, "ab");
    await app.session.press(Key.CONTROL, "n");
    await app.session.waitFor("return window.__ctrlN.length >= 1", { message: "the key press" });
    assert.deepEqual(await app.session.execute("return window.__ctrlN"), [false]);
    assert.equal(await app.session.execute(FOCUSED_IS_SEARCH), true);
    assert.equal(await app.session.execute(`return document.querySelector(arguments[0]).value`, SEARCH), "ab");
    assert.equal(await app.session.execute("return location.pathname"), "/people");
    assert.equal(await app.session.execute(`return document.querySelector('dialog[role="dialog"]')`), null);

    await focusPage(app);
    await app.session.press(Key.CONTROL, "n");
    await app.session.waitFor("return window.__ctrlN.length >= 2", { message: "the second key press" });
    assert.deepEqual(await app.session.execute("return window.__ctrlN"), [false, true]);
  });
});

test("switching to English changes every visible text at once and holds after a restart", async () => {
  const first = await App.launch();
  const folders = first.folders;
  try {
    await first.waitForApp();
    await first.session.click('aside a[href="/settings"]');
    await first.session.waitFor(`return document.querySelector("h1")?.textContent === "Paramètres"`);
    // The settings page has read everything it shows (its version comes last).
    await first.session.waitFor(`return document.body.innerText.includes("1.2.1")`);
    await first.session.execute("window.__samePage = true");
    const french = await first.session.execute(SCREEN_TEXTS);
    for (const text of ["Tableau de bord", "Personnes", "Guide utilisateur", "Paramètres", "Langue", "placeholder=Rechercher... (Ctrl+K)"]) {
      assert.ok(french.includes(text), text);
    }

    const englishButton = "main section button:nth-of-type(2)";
    assert.equal(await first.session.text(englishButton), "English");
    await first.session.click(englishButton);
    await first.session.waitFor(`return document.querySelector("h1")?.textContent === "Settings"`, {
      message: "the English heading",
    });
    // Everything changed in the same update, without loading the page again: the texts still
    // on show are the ones that are the same in both languages.
    const english = await first.session.execute(SCREEN_TEXTS);
    assert.equal(english.length, french.length);
    for (const text of ["Dashboard", "People", "User Guide", "Settings", "Language", "placeholder=Search... (Ctrl+K)"]) {
      assert.ok(english.includes(text), text);
    }
    assert.deepEqual(
      french.filter((text) => english.includes(text)),
      [
        "Lumevrin CRM",
        "Actions",
        "Français",
        "English",
        path.join(folders.appConfig, "lumevrin.db"),
        "Email",
        "Version",
        "1.2.1",
        "Lumevrin",
        "Contact",
        "contact@lumevrin.com",
        "Proprietary",
        "alt=Lumevrin CRM",
      ],
    );
    assert.equal(await first.session.execute("return window.__samePage === true"), true);
  } finally {
    await first.close();
  }

  const second = await App.launch(folders);
  try {
    await second.waitForApp();
    assert.equal(await second.session.execute("return location.pathname"), "/");
    await second.session.waitFor(`return document.querySelector("main h1")?.textContent === "Dashboard"`, {
      message: "the English dashboard",
    });
    // The shell, then the dashboard's own figures, tiles and lists, all in English.
    const texts = await second.session.execute(SCREEN_TEXTS);
    assert.deepEqual(texts.slice(0, 10), [
      "Lumevrin CRM",
      "Dashboard",
      "People",
      "Companies",
      "Actions",
      "Projects",
      "Calendar",
      "User Guide",
      "Settings",
      "Dashboard",
    ]);
    assert.deepEqual(texts.slice(-4), ["alt=Lumevrin CRM", "placeholder=Search... (Ctrl+K)", "aria-label=Search", "aria-label=Main menu"]);
    assert.ok(texts.includes("Circle 1") && texts.includes("Nothing to display"), texts.join(" | "));
    assert.ok(!texts.some((text) => /Cercle|Personnes|Rien à afficher|Lun|Dim/.test(text)), texts.join(" | "));
  } finally {
    await second.close();
    await removeFolders(folders);
  }
});
