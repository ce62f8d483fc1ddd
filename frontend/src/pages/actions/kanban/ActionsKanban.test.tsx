import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { i18n } from "../../../i18n";
import { giveBoxesHeights } from "../../../test/layout";
import { makeAction } from "../../../test/records";
import { renderAt } from "../../../test/renderApp";
import { ActionsKanban } from "./ActionsKanban";

const CARDS = 3000;
const done = Array.from({ length: CARDS }, (_, index) => makeAction({ id: `a${index}`, title: `Action ${index}`, status: "done" }));
const ignore = () => {};

describe("ActionsKanban at scale", () => {
  it("draws only the cards in view, and scrolling a column reaches its last card", async () => {
    giveBoxesHeights({ viewport: 500, item: 96 });
    renderAt("/actions", <ActionsKanban actions={done} personById={new Map()} onStatusChange={ignore} onEdit={ignore} onDelete={ignore} />);
    const column = screen.getByRole("region", { name: "Terminée" });
    expect(within(column).getByText(String(CARDS))).toBeInTheDocument();
    // The columns stand at once, their cards come a frame later.
    expect(await within(column).findByRole("link", { name: "Action 0" })).toBeInTheDocument();
    expect(within(column).getAllByRole("link").length).toBeLessThan(20);

    const dropArea = column.querySelector<HTMLElement>("[data-drop-area]")!;
    dropArea.scrollTop = CARDS * 104;
    fireEvent.scroll(dropArea);
    expect(await within(column).findByRole("link", { name: `Action ${CARDS - 1}` })).toBeInTheDocument();
    expect(within(column).queryByRole("link", { name: "Action 0" })).toBeNull();
    // The header stays above the scrolled cards, and the other columns keep their empty mark.
    expect(within(column).getByRole("heading", { name: "Terminée" })).toBeInTheDocument();
    expect(within(screen.getByRole("region", { name: "À faire" })).getByText("—")).toBeInTheDocument();
  });

  it("takes the keyboard through every card of a column, drawn or not, with no Tab stop of its own", async () => {
    giveBoxesHeights({ viewport: 500, item: 96 });
    const user = userEvent.setup();
    renderAt("/actions", <ActionsKanban actions={done} personById={new Map()} onStatusChange={ignore} onEdit={ignore} onDelete={ignore} />);
    const column = screen.getByRole("region", { name: "Terminée" });
    await within(column).findByRole("link", { name: "Action 0" });
    expect(column.querySelector("[tabindex='0']")).toBeNull();
    const lastDrawn = within(column).getAllByRole("link").length - 1;

    // Past the last card drawn, Tab goes on to the next card's title; back from there to its buttons.
    within(column).getByRole("button", { name: `Supprimer Action ${lastDrawn}` }).focus();
    await user.tab();
    expect(within(column).getByRole("link", { name: `Action ${lastDrawn + 1}` })).toHaveFocus();
    await user.tab({ shift: true });
    expect(within(column).getByRole("button", { name: `Supprimer Action ${lastDrawn}` })).toHaveFocus();
    await user.tab({ shift: true });
    expect(within(column).getByRole("button", { name: `Modifier Action ${lastDrawn}` })).toHaveFocus();

    // The keys go card by card, and to either end.
    await user.keyboard("{End}");
    expect(within(column).getByRole("link", { name: `Action ${CARDS - 1}` })).toHaveFocus();
    await user.keyboard("{ArrowUp}");
    expect(within(column).getByRole("link", { name: `Action ${CARDS - 2}` })).toHaveFocus();
    await user.keyboard("{Home}");
    expect(within(column).getByRole("link", { name: "Action 0" })).toHaveFocus();
  });
});

describe("ActionsKanban told to a screen reader", () => {
  const board = [makeAction({ id: "m", title: "Appel Marie", status: "to do" })];
  afterEach(() => i18n.changeLanguage("fr"));

  it.each([
    [
      "fr",
      "Déplacer Appel Marie",
      "poignée de déplacement",
      "Faites glisser la carte par sa poignée jusqu'à une autre colonne pour changer son statut. Au clavier, le statut se change par le bouton Modifier de la carte.",
      ["Carte Appel Marie saisie.", "Déplacement de la carte Appel Marie annulé : son statut ne change pas."],
    ],
    [
      "en",
      "Move Appel Marie",
      "drag handle",
      "Drag the card by its handle to another column to change its status. By keyboard, the status is changed with the card's Edit button.",
      ["Picked up card Appel Marie.", "Move of card Appel Marie cancelled: its status does not change."],
    ],
  ])("names and describes a card's grip, and tells its drag, in the interface's language (%s)", async (language, name, role, instructions, told) => {
    giveBoxesHeights();
    await i18n.changeLanguage(language);
    renderAt("/actions", <ActionsKanban actions={board} personById={new Map()} onStatusChange={ignore} onEdit={ignore} onDelete={ignore} />);
    const grip = await screen.findByRole("button", { name });
    expect(grip).toHaveAttribute("aria-roledescription", role);
    expect(grip).toHaveAccessibleDescription(instructions);

    const said = () => screen.getByRole("status").textContent;
    fireEvent.pointerDown(grip, { isPrimary: true, button: 0, clientX: 10, clientY: 10 });
    fireEvent.pointerMove(document, { clientX: 30, clientY: 30 });
    await waitFor(() => expect(said()).toBe(told[0]));
    fireEvent.keyDown(document, { key: "Escape", code: "Escape" });
    await waitFor(() => expect(said()).toBe(told[1]));
  });
});
