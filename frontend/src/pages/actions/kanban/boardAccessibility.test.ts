import type { Active, Over } from "@dnd-kit/core";
import { describe, expect, it } from "vitest";
import { i18n } from "../../../i18n";
import { makeAction } from "../../../test/records";
import { boardAccessibility } from "./boardAccessibility";

const marie = makeAction({ id: "m", title: "Appel Marie", status: "to do" });
const shown = [marie, makeAction({ id: "d", title: "Bilan", status: "done" })];
const active = { id: "m", data: { current: { action: marie } } } as unknown as Active;
const over = (id: string) => ({ id, data: { current: {} } }) as unknown as Over;

describe("what a drag on the board tells a screen reader", () => {
  const { announcements } = boardAccessibility(i18n.getFixedT("fr"), shown);
  it.each([
    ["over a column", announcements.onDragOver({ active, over: over("in progress") }), "Carte Appel Marie au-dessus de la colonne En cours."],
    ["over a card: the card's column", announcements.onDragOver({ active, over: over("d") }), "Carte Appel Marie au-dessus de la colonne Terminée."],
    ["over nothing", announcements.onDragOver({ active, over: null }), "Carte Appel Marie hors des colonnes."],
    ["dropped on a column", announcements.onDragEnd({ active, over: over("done") }), "Carte Appel Marie déposée dans la colonne Terminée."],
    [
      "dropped outside",
      announcements.onDragEnd({ active, over: null }),
      "Carte Appel Marie déposée hors des colonnes : son statut ne change pas.",
    ],
  ])("%s", (_case, told, expected) => {
    expect(told).toBe(expected);
  });
});
