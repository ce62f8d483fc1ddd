import { fireEvent, screen, within } from "@testing-library/react";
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
});
