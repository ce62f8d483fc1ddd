// The attachments panel and the rich-text editor and view in the real window, on an action's
// page: files chosen through the scripted dialog, the opener's record, the served policy.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { closeApp, launchApp } from "./harness.js";
import { create } from "./records.js";
import { cardOf, clickText, goTo, waitForNoText, waitForText } from "./ui.js";
import { Key } from "./webdriver.js";

describe("attachments and rich text on an action's page", () => {
  let app;
  let action;
  before(async () => {
    app = await launchApp();
    action = await create(app, "action", { title: "Revue du contrat" });
    await goTo(app, `/actions/${action.id}`);
    await waitForText(app, "Aucune pièce jointe");
    await app.recordCommands();
  });
  after(() => closeApp(app));

  test("a cancelled add sends nothing", async () => {
    await app.answerDialogs(null);
    await clickText(app, "Ajouter un fichier");
    const calls = await app.waitForDialogCalls(1);
    assert.deepEqual(calls[0], { kind: "open", options: { multiple: false, directory: false } });
    assert.deepEqual(await app.commandsSent("add_attachment"), []);
    await waitForText(app, "Aucune pièce jointe");
  });

  test("an added file is listed, opens its stored copy, and deleting removes it", async () => {
    const source = path.join(app.folders.root, "contrat.pdf");
    fs.writeFileSync(source, Buffer.alloc(2048, 1));
    await app.answerDialogs(source);
    await clickText(app, "Ajouter un fichier");
    await waitForText(app, "contrat.pdf");
    await waitForText(app, "application/pdf · 2.0 KB");

    const [stored] = (await app.invoke("list_attachments", { entityType: "action", entityId: action.id })).value;
    assert.notEqual(stored.storedPath, source);
    await clickText(app, "Ouvrir");
    assert.deepEqual(await app.waitForOpened(1), [{ kind: "path", target: stored.storedPath }]);
    assert.ok(fs.existsSync(stored.storedPath));

    await app.session.execute(
      `[...document.querySelectorAll("li")].find((row) => row.innerText.includes("contrat.pdf")).querySelector('button[title="Supprimer"]').click()`,
    );
    await waitForNoText(app, "contrat.pdf");
    await waitForText(app, "Aucune pièce jointe");
    assert.equal(fs.existsSync(stored.storedPath), false);
  });

  test("text coloured and centred in the editor shows so in the view", async () => {
    await editSection("Préparation");
    await app.session.type(".tiptap", "Ordre du jour");
    await selectAllInEditor();
    await app.session.click('button[title="Centrer"]');
    await app.session.execute(
      `const input = document.querySelector('input[type="color"]');
       input.value = "#ff0000";
       input.dispatchEvent(new Event("input", { bubbles: true }));`,
    );
    await saveSection("Préparation");
    await app.session.waitFor(`return !!${cardOf("Préparation")}.querySelector(".prose p span")`, { message: "the saved text" });
    const shown = await app.session.execute(
      `const card = ${cardOf("Préparation")};
       const paragraph = card.querySelector(".prose p");
       const span = paragraph.querySelector("span");
       return { align: getComputedStyle(paragraph).textAlign, color: getComputedStyle(span).color, text: paragraph.innerText };`,
    );
    assert.deepEqual(shown, { align: "center", color: "rgb(255, 0, 0)", text: "Ordre du jour" });
  });

  test("the link prompt blocks, takes the typed answer, and an empty answer removes the link", async () => {
    await editSection("Conclusion");
    await app.session.type(`.tiptap`, "voir le site");
    await selectAllInEditor();

    await app.session.click('button[title="Lien"]');
    assert.equal(await app.session.call("GET", "/alert/text"), "URL");
    await app.session.call("POST", "/alert/text", { text: "https://example.com/" });
    await app.session.call("POST", "/alert/accept", {});
    await app.session.waitFor(`return !!${cardOf("Conclusion")}.querySelector('.tiptap a[href="https://example.com/"]')`);

    await app.session.click('button[title="Lien"]');
    await app.session.call("POST", "/alert/text", { text: "" });
    await app.session.call("POST", "/alert/accept", {});
    await app.session.waitFor(`return !${cardOf("Conclusion")}.querySelector(".tiptap a")`, { message: "the link to go" });
    assert.equal(await app.session.execute(`return ${cardOf("Conclusion")}.querySelector(".tiptap").innerText.trim()`), "voir le site");
  });

  test("a stored text placed over the window stays inside its card", async () => {
    const covering = await create(app, "action", {
      title: "Texte importé",
      conclusion:
        '<div style="position:fixed; inset:0; z-index:2147483647; background-color: #ff0">' +
        '<a href="https://evil.example/" target="_blank">couvre tout</a></div>',
    });
    await goTo(app, `/actions/${covering.id}`);
    await waitForText(app, "couvre tout");
    const shown = await app.session.execute(
      `const overlay = [...document.querySelectorAll("a")].find((a) => a.innerText === "couvre tout").parentElement;
       const box = overlay.getBoundingClientRect();
       const card = overlay.closest(".prose").getBoundingClientRect();
       const atSidebar = document.elementFromPoint(5, window.innerHeight / 2);
       return {
         inside: box.left >= card.left && box.top >= card.top && box.right <= card.right && box.bottom <= card.bottom,
         sidebarCovered: overlay.contains(atSidebar),
         background: getComputedStyle(overlay).backgroundColor,
       };`,
    );
    assert.deepEqual(shown, { inside: true, sidebarCovered: false, background: "rgb(255, 255, 0)" });
  });

  async function editSection(title) {
    await app.session.execute(`${cardOf(title)}.querySelector("button").click()`);
    await app.session.waitFor(`return !!${cardOf(title)}.querySelector(".tiptap")`, { message: `the ${title} editor` });
  }

  async function saveSection(title) {
    await app.session.waitFor(
      `const save = [...${cardOf(title)}.querySelectorAll("button")].find((b) => b.innerText.trim() === "Enregistrer"); return save && !save.disabled;`,
    );
    await app.session.execute(
      `[...${cardOf(title)}.querySelectorAll("button")].find((b) => b.innerText.trim() === "Enregistrer").click()`,
    );
    await app.session.waitFor(`return !${cardOf(title)}.querySelector(".tiptap")`, { message: `the ${title} view` });
  }

  // Ctrl+A in the focused editor selects its whole document.
  async function selectAllInEditor() {
    await app.session.press(Key.CONTROL, "a");
  }
});
