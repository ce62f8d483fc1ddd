import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Action } from "../../api/types";
import { queryKeys } from "../../queries";
import { queryWrapper, testQueryClient } from "../../test/queryWrapper";
import { makeAction } from "../../test/records";
import { useStatusMove } from "./useStatusMove";

const listed = [makeAction({ id: "a1", title: "Appel", status: "to do" }), makeAction({ id: "a2", title: "Bilan", status: "done" })];

function setUp(outcome: "succeeds" | "fails") {
  const client = testQueryClient();
  client.setQueryData(queryKeys.actions, listed);
  let settle: () => void = () => {};
  const mutateAsync = vi.fn(
    () =>
      new Promise((resolve, reject) => {
        settle = outcome === "succeeds" ? () => resolve(null) : () => reject(new Error("locked"));
      }),
  );
  const { result } = renderHook(() => useStatusMove({ mutateAsync, isPending: false }), { wrapper: queryWrapper(client) });
  const statuses = () => client.getQueryData<Action[]>(queryKeys.actions)!.map((action) => action.status);
  return { result, mutateAsync, statuses, settle: () => settle() };
}

describe("useStatusMove", () => {
  it.each([
    ["succeeds", ["in progress", "done"]],
    ["fails", ["to do", "done"]],
  ] as const)("moves the card before the update answers; when the update %s it ends in %j", async (outcome, after) => {
    const { result, mutateAsync, statuses, settle } = setUp(outcome);
    let move: Promise<void> = Promise.resolve();
    act(() => {
      move = result.current(listed[0], "in progress");
    });
    await waitFor(() => expect(mutateAsync).toHaveBeenCalled());
    expect(statuses()).toEqual(["in progress", "done"]);
    expect(mutateAsync.mock.calls[0]).toEqual([{ id: "a1", input: expect.objectContaining({ status: "in progress", title: "Appel" }) }]);

    await act(async () => {
      settle();
      await move;
    });
    expect(statuses()).toEqual(after);
  });
});
