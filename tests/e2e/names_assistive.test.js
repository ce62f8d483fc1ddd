// The names the engine computes for assistive technology in the real window, where controls or
// landmarks of one page would otherwise read alike or in the drag library's English.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";
import { create } from "./records.js";
import {
  DIALOG,
  clickText,
  closeForm,
  exposed,
  exposedAll,
  goTo,
  settled,
  spokenFocus,
  waitForHeading,
  waitForText,
} from "./ui.js";

const ACTION = "Revue du contrat";

describe("names told to assistive technology", () => {
  let app;
  let action;
  before(async () => {
    app = await launchApp();
    for (let index = 0; index < 30; index += 1) await create(app, "person", { firstName: "Marie", lastName: `Curie ${index}` });
    action = await create(app, "action", { title: ACTION, preparation: "<p>Ordre du jour</p>", conclusion: "<p>Signé</p>" });
    await app.session.refresh(); // the records were made behind the page's back
    await app.waitForApp();
  });
  after(() => closeApp(app));

  test("a list page's navigation landmarks are each named, no two alike", async () => {
    await goTo(app, "/people");
    await waitForText(app, "Marie Curie 0", { within: "main" });
    const landmarks = (await exposedAll(app, "nav")).map(({ role, name }) => ({ role, name }));
    assert.deepEqual(landmarks, [
      { role: "navigation", name: "Menu principal" },
      { role: "navigation", name: "Pagination" },
    ]);
  });

  test("the action page's three “Modifier” name what each edits, and the form's time field is the time of its date", async () => {
    await goTo(app, `/actions/${action.id}`);
    await waitForHeading(app, ACTION);
    const edits = (await exposedAll(app, "main button")).filter(({ text }) => text === "Modifier").map(({ name }) => name);
    assert.deepEqual(edits, [`Modifier ${ACTION}`, "Modifier Préparation", "Modifier Conclusion"]);

    await clickText(app, `Modifier ${ACTION}`);
    await app.session.waitFor(`return !!document.querySelector(${JSON.stringify(`${DIALOG} input[type=time]`)})`, { message: "the form" });
    try {
      const moments = await Promise.all(
        [0, 1].flatMap((index) => [`${DIALOG} input[type=date]`, `${DIALOG} input[type=time]`].map((field) => exposed(app, field, index))),
      );
      assert.deepEqual(
        moments.map(({ name }) => name),
        ["Date prévue *", "Heure (Date prévue)", "Date de réalisation", "Heure (Date de réalisation)"],
      );
    } finally {
      await closeForm(app);
    }
  });

  test("a card's grip on the board is named, and described by the board's own instructions in French", async () => {
    await goTo(app, "/actions");
    await clickText(app, "Kanban");
    await app.session.waitFor(`return !!document.querySelector('[data-action-id] button[aria-roledescription]')`, { message: "the card" });
    // Out of the Tab order, as the pointer drags it: a screen reader reaches it by its own keys.
    await app.session.execute(`document.querySelector('[data-action-id] button[aria-roledescription]').focus()`);
    const spoken = await settled(spokenFocus, (answer) => answer?.name === `Déplacer ${ACTION}`);
    assert.equal(spoken?.name, `Déplacer ${ACTION}`);
    assert.equal(
      spoken.description,
      "Faites glisser la carte par sa poignée jusqu'à une autre colonne pour changer son statut. Au clavier, le statut se change par le bouton Modifier de la carte.",
    );
  });
});
