import type { QueryClient, QueryKey } from "@tanstack/react-query";

export type RecordKind = "person" | "company" | "action" | "project";

// Every change drops the single-record caches of all four kinds, not only
// its own: a project page holding a company whose link was just removed
// would otherwise save the stale link back.
const SINGLE_RECORD_PREFIXES: QueryKey[] = [["person"], ["company"], ["action"], ["project"]];

// The lists that can show a change of each kind: the kind's own list, the
// lists whose records hold links the change rewrites (a deleted person leaves
// its actions, a company's project links are the projects' company links),
// the dashboard's figures and the search hits, which carry names and titles.
const LISTS_SHOWING: Record<RecordKind, QueryKey[]> = {
  person: [["persons"], ["actions"], ["dashboard"], ["search"]],
  company: [["companies"], ["persons"], ["projects"], ["dashboard"], ["search"]],
  action: [["actions"], ["dashboard"], ["search"]],
  project: [["projects"], ["companies"], ["dashboard"], ["search"]],
};

/** The key prefixes a create, update or delete of one record kind marks stale. */
export function recordChangeKeys(kind: RecordKind): QueryKey[] {
  return [...LISTS_SHOWING[kind], ...SINGLE_RECORD_PREFIXES];
}

/** Marks stale every query under the given prefixes; those in use refetch at once. */
export function invalidatePrefixes(client: QueryClient, prefixes: QueryKey[]): Promise<void> {
  return Promise.all(prefixes.map((queryKey) => client.invalidateQueries({ queryKey }))).then(
    () => undefined,
  );
}

/**
 * Marks every cached query stale. For the steps that replace data behind the
 * cache's back (JSON import, restore of a backup, LinkedIn import): after
 * them no cached record can be trusted.
 */
export function invalidateAllQueries(client: QueryClient): Promise<void> {
  return client.invalidateQueries();
}
