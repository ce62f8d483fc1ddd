import { useCallback, useRef, useState } from "react";
import { useStoredSetting } from "../../queries/settings";
import type { SortDir } from "./tableLogic";

export interface TableState {
  sortKey: string | null;
  sortDir: SortDir;
  filters: Record<string, string>;
}

export const TABLE_STATE_KEY_PREFIX = "ui_table_state_";
/** Changes that follow each other within this pause cause one settings write. */
export const SETTINGS_WRITE_DELAY_MS = 800;

export const tableStateKey = (table: string) => TABLE_STATE_KEY_PREFIX + table;

/** The defaults with the stored sort laid over them; stored filters are never restored. */
function withStoredSort(base: TableState, stored: unknown): TableState {
  if (stored === null || typeof stored !== "object") return base;
  const { sortKey, sortDir } = stored as Record<string, unknown>;
  return {
    ...base,
    // A stored value of the wrong kind keeps the current one: an undefined
    // key would silently turn the table's sort from controlled to local.
    sortKey: typeof sortKey === "string" || sortKey === null ? sortKey : base.sortKey,
    sortDir: sortDir === "asc" || sortDir === "desc" ? sortDir : base.sortDir,
  };
}

function readLocal(table: string, defaults: TableState): TableState {
  try {
    const text = window.localStorage.getItem(tableStateKey(table));
    if (text === null) return defaults;
    return withStoredSort(defaults, JSON.parse(text));
  } catch {
    return defaults;
  }
}

/**
 * A list page's sort and filters. Every change goes to local storage at once
 * and to the settings table once the changes pause, so the sort survives a
 * restart; only the sort comes back, the filters start empty each time.
 */
export function useTableState(table: string, defaults: TableState) {
  const [state, setState] = useState<TableState>(() => readLocal(table, defaults));
  const stateRef = useRef(state);
  stateRef.current = state;
  const pendingWrite = useRef<ReturnType<typeof setTimeout> | null>(null);

  // The settings table is the durable copy: it may hold a sort newer than
  // local storage (written less than the pause before the program closed).
  const storeSetting = useStoredSetting(tableStateKey(table), (text) => {
    let parsed: unknown;
    try {
      parsed = JSON.parse(text);
    } catch {
      return;
    }
    setState((previous) => withStoredSort(previous, parsed));
  });

  const apply = useCallback(
    (change: Partial<TableState>) => {
      const next = { ...stateRef.current, ...change };
      stateRef.current = next;
      setState(next);
      const json = JSON.stringify(next);
      try {
        window.localStorage.setItem(tableStateKey(table), json);
      } catch {
        // Storage refused: the settings copy below still keeps the choice.
      }
      if (pendingWrite.current !== null) clearTimeout(pendingWrite.current);
      // Not cancelled on unmount: the last choice must still reach the settings.
      pendingWrite.current = setTimeout(() => {
        pendingWrite.current = null;
        storeSetting(json);
      }, SETTINGS_WRITE_DELAY_MS);
    },
    [table, storeSetting],
  );

  const setFilter = useCallback(
    (name: string, value: string) =>
      apply({ filters: { ...stateRef.current.filters, [name]: value } }),
    [apply],
  );

  const setSort = useCallback(
    (sortKey: string, sortDir: SortDir) => apply({ sortKey, sortDir }),
    [apply],
  );

  return { state, setFilter, setSort };
}
