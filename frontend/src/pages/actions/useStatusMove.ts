import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import type { Action, ActionInput } from "../../api/types";
import type { RecordMutations } from "../../components";
import { queryKeys } from "../../queries";
import { actionInputFrom } from "./actionRules";

/**
 * A card dropped on another column moves there at once: the cached list
 * takes the new status before the update is sent, and the list reloaded
 * after it confirms the move. A failed update puts the card back in its
 * former column; nothing is shown.
 */
export function useStatusMove(update: RecordMutations<ActionInput>["update"]) {
  const client = useQueryClient();
  const { mutateAsync } = update;
  return useCallback(
    async (action: Action, status: string) => {
      const setStatus = (next: string) =>
        client.setQueryData<Action[]>(queryKeys.actions, (list) =>
          list?.map((listed) => (listed.id === action.id ? { ...listed, status: next } : listed)),
        );
      // A reload already under way would bring the former status back over the move.
      await client.cancelQueries({ queryKey: queryKeys.actions });
      setStatus(status);
      try {
        await mutateAsync({ id: action.id, input: actionInputFrom(action, { status }) });
      } catch {
        setStatus(action.status);
      }
    },
    [client, mutateAsync],
  );
}
