import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { invalidateAllQueries } from "./invalidation";

/** For imports and restores: returns a function that marks every cached query stale. */
export function useInvalidateAllQueries(): () => Promise<void> {
  const client = useQueryClient();
  return useCallback(() => invalidateAllQueries(client), [client]);
}
