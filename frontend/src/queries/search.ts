import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import { queryKeys } from "./keys";
import { STALE_TIME_MS } from "./queryClient";

/** A search runs once the text, trimmed, has at least two characters. */
export const MIN_SEARCH_LENGTH = 2;

export function isSearchable(query: string): boolean {
  return query.trim().length >= MIN_SEARCH_LENGTH;
}

/** Hits for the text exactly as typed: "ab" and "ab " are two cache entries. */
export const useGlobalSearch = (query: string) =>
  useQuery({
    queryKey: queryKeys.search(query),
    queryFn: () => apiClient.globalSearch(query),
    enabled: isSearchable(query),
    staleTime: STALE_TIME_MS,
  });
