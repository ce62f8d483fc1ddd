import { fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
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
