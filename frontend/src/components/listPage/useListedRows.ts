import { useListFirstRows } from "../../queries";
import type { RecordKind } from "../../routes/paths";

export interface ListedRows<Row> {
  rows: Row[];
  /** The rows are the list's first ones only; the rest is on its way. */
  partial: boolean;
  /** Nothing to draw yet. */
  loading: boolean;
}

const NO_ROWS: never[] = [];

/**
 * The rows a list page draws: the whole list once it is there. Before that,
 * the list's first rows, when they are the first rows the page would draw
 * anyway (no filter of the page's own is set) and what the page shows beside
 * each row has come (`lookupsLoaded`), so the first rows of a long list are
 * drawn while the rest still comes; the table waits for the whole list to
 * sort, search or page (`partial`). A page asks for its lookups before its
 * list, so they come first.
 */
export function useListedRows<Row>(
  kind: RecordKind,
  list: { data: Row[] | undefined; isLoading: boolean },
  filters: Record<string, string>,
  lookupsLoaded = true,
): ListedRows<Row> {
  const first = useListFirstRows<Row>(kind);
  const usable = lookupsLoaded && Object.values(filters).every((value) => value === "");
  if (list.data) return { rows: list.data, partial: false, loading: false };
  if (first && usable && list.isLoading) return { rows: first, partial: true, loading: false };
  return { rows: NO_ROWS, partial: false, loading: list.isLoading };
}
