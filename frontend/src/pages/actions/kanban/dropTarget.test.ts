import type { ClientRect, DroppableContainer, UniqueIdentifier } from "@dnd-kit/core";
import { describe, expect, it } from "vitest";
import { columnUnderPointer } from "./dropTarget";

// Three columns side by side, 300 px wide, their drop areas from y = 100 to 700; one card in
// each of the first and last columns.
const rect = (left: number, top: number, width: number, height: number): ClientRect => ({
  left,
  top,
  width,
  height,
  right: left + width,
  bottom: top + height,
});
const column = (id: string, left: number) => ({ id, rect: rect(left, 100, 300, 600) });
const card = (id: string, containerId: string, left: number) => ({ id, containerId, rect: rect(left + 8, 110, 284, 90) });
const targets = [
  column("to do", 0),
  column("in progress", 320),
  column("done", 640),
  card("todo-card", "to do", 0),
  card("done-card", "done", 640),
];

function collide(pointer: { x: number; y: number }, dragged: ClientRect) {
  const droppableRects = new Map<UniqueIdentifier, ClientRect>(targets.map((target) => [target.id, target.rect]));
  const droppableContainers = targets.map(
    (target) =>
      ({
        id: target.id,
        key: target.id,
        disabled: false,
        node: { current: null },
        rect: { current: null },
        data: { current: "containerId" in target ? { sortable: { containerId: target.containerId } } : {} },
      }) as unknown as DroppableContainer,
  );
  return columnUnderPointer({
    active: { id: "dragged", data: { current: {} }, rect: { current: { initial: null, translated: null } } },
    collisionRect: dragged,
    droppableRects,
    droppableContainers,
    pointerCoordinates: pointer,
  }).map((collision) => collision.id);
}

describe("columnUnderPointer", () => {
  it.each([
    // Held by its left-edge grip, the card lies mostly over the next column.
    ["the column under the pointer, not the one the card covers", { x: 610, y: 400 }, rect(596, 380, 284, 90), ["in progress"]],
    ["a card under the pointer first, then its column", { x: 700, y: 150 }, rect(686, 130, 284, 90), ["done-card", "done"]],
    ["a card of another column under the card only: the column under the pointer", { x: 300, y: 150 }, rect(286, 130, 284, 90), ["to do"]],
    ["over a header: the column below the pointer", { x: 400, y: 80 }, rect(386, 60, 284, 90), ["in progress"]],
  ])("%s", (_case, pointer, dragged, expected) => {
    expect(collide(pointer, dragged)).toEqual(expected);
  });

  it("away from every column, the column the card overlaps most", () => {
    expect(collide({ x: 1000, y: 400 }, rect(900, 380, 284, 90))[0]).toBe("done");
    expect(collide({ x: 310, y: 400 }, rect(296, 380, 284, 90))[0]).toBe("in progress");
  });
});
