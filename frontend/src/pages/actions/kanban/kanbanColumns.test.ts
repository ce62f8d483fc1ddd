import { describe, expect, it } from "vitest";
import { makeAction } from "../../../test/records";
import { actionsByStatus, dropStatus } from "./kanbanColumns";

const action = (id: string, status: string) => makeAction({ id, title: id, status });
const shown = [action("a", "to do"), action("b", "in progress"), action("c", "done"), action("d", "waiting")];

describe("dropStatus", () => {
  it.each([
    ["on another column", shown[0], "in progress", "in progress"],
    ["on a card of another column", shown[0], "c", "done"],
    ["on its own column: nothing", shown[0], "to do", null],
    ["on a card of its own column: nothing", action("e", "to do"), "a", null],
    ["outside any target: nothing", shown[0], null, null],
    ["on a card whose status is none of the three: nothing", shown[0], "d", null],
    ["on a card not on the board: nothing", shown[0], "zzz", null],
    ["without a dragged action: nothing", undefined, "done", null],
  ])("%s", (_case, dragged, target, status) => {
    expect(dropStatus(dragged, target, shown)).toBe(status);
  });
});

describe("actionsByStatus", () => {
  it("keeps the array of a column whose actions did not change, and only that one", () => {
    const before = actionsByStatus(shown);
    const moved = shown.map((listed) => (listed.id === "a" ? { ...listed, status: "in progress" } : listed));
    const after = actionsByStatus(moved, before);
    expect([...after].map(([status, column]) => [status, column.map((listed) => listed.id), column === before.get(status)])).toEqual([
      ["to do", [], false],
      ["in progress", ["a", "b"], false],
      ["done", ["c"], true],
    ]);
  });
});
