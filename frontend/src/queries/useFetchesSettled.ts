import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";

/**
 * Returns a function whose promise settles once no query is being fetched: asked right after a
 * change, once the refetches its invalidation started have answered.
 */
export function useFetchesSettled(): () => Promise<void> {
  const client = useQueryClient();
  return useCallback(
    () =>
      new Promise<void>((resolve) => {
        if (client.isFetching() === 0) return resolve();
        const unsubscribe = client.getQueryCache().subscribe(() => {
          if (client.isFetching() > 0) return;
          unsubscribe();
          resolve();
        });
      }),
    [client],
  );
}
