import { QueryClient } from "@tanstack/react-query";

export const STALE_TIME_MS = 30_000;

/** A cache with the application's defaults; everything else keeps the library's. */
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { staleTime: STALE_TIME_MS, refetchOnWindowFocus: false },
    },
  });
}

/** The one query cache of the page. */
export const queryClient = createQueryClient();
