import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { recordKindOrder, recordKinds, type RecordKind } from "../routes/recordKinds";

export type { RecordKind };

// Every change drops the single-record caches of all four kinds, not only
// its own: a project page holding a company whose link was just removed
// would otherwise save the stale link back.
const SINGLE_RECORD_PREFIXES: QueryKey[] = recordKindOrder.map((kind) => [kind]);

/**
 * The key prefixes a create, update or delete of one record kind marks stale: the kind's own
 * list, the lists that also show it (see `alsoShownIn`) and every single record.
 */
export function recordChangeKeys(kind: RecordKind): QueryKey[] {
  const facts = recordKinds[kind];
  return [[...facts.listKey], ...facts.alsoShownIn.map((key) => [...key]), ...SINGLE_RECORD_PREFIXES];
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
