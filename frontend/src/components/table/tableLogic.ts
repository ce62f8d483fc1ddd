import type { ReactNode } from "react";

export type SortDir = "asc" | "desc";
export type SortValue = string | number;

export interface Column<Row> {
  key: string;
  header: ReactNode;
  accessor: (row: Row) => ReactNode;
  searchValue?: (row: Row) => string;
  sortValue?: (row: Row) => SortValue;
  className?: string;
}

/** The text a column offers to the search box: its searchValue, else a text or number cell. */
function searchText<Row>(column: Column<Row>, row: Row): string {
  if (column.searchValue) return column.searchValue(row);
  const cell = column.accessor(row);
  if (typeof cell === "string") return cell;
  if (typeof cell === "number") return String(cell);
  return "";
}

/**
 * Each row's search texts, lower-cased, one per column. Built on the first
 * non-empty query and kept for as long as the rows and columns stay the same,
 * so a keystroke only scans prepared texts.
 */
export type SearchTexts<Row> = () => Map<Row, string[]>;

export function searchTextsOf<Row>(rows: Row[], columns: Column<Row>[]): SearchTexts<Row> {
  let texts: Map<Row, string[]> | null = null;
  return () => {
    texts ??= new Map(
      rows.map((row) => [row, columns.map((column) => searchText(column, row).toLowerCase())]),
    );
    return texts;
  };
}

/** Rows where some column's search text holds the query (trimmed, case-insensitive). */
export function filterRows<Row>(
  rows: Row[],
  columns: Column<Row>[],
  query: string,
  texts: SearchTexts<Row> = searchTextsOf(rows, columns),
): Row[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return rows;
  const byRow = texts();
  return rows.filter((row) => {
    const own = byRow.get(row);
    return own !== undefined && own.some((text) => text.includes(needle));
  });
}

/** The sort function of the column named by `sortKey`, if it is sortable. */
export function sortValueOf<Row>(columns: Column<Row>[], sortKey: string | null): Column<Row>["sortValue"] {
  return sortKey === null ? undefined : columns.find((c) => c.key === sortKey)?.sortValue;
}

/**
 * A stable sort by `sortValue`, each row's value taken once; without one the
 * rows keep their order.
 */
export function sortRowsBy<Row>(rows: Row[], sortValue: Column<Row>["sortValue"], sortDir: SortDir): Row[] {
  if (!sortValue) return rows;
  const sign = sortDir === "desc" ? -1 : 1;
  const entries = rows.map((row) => ({ row, value: sortValue(row) }));
  const compare = (a: (typeof entries)[number], b: (typeof entries)[number]) =>
    a.value < b.value ? -sign : a.value > b.value ? sign : 0;
  // Lists often arrive in the order asked for (the actions, latest first);
  // a stable sort would keep such a list as it is, so one pass suffices.
  if (entries.every((entry, index) => index === 0 || compare(entries[index - 1], entry) <= 0)) return rows;
  return entries.sort(compare).map((entry) => entry.row);
}

/** The direction after a click on a sortable header: only the current ascending column turns descending. */
export function nextSortDir(column: string, currentKey: string | null, currentDir: SortDir): SortDir {
  return column === currentKey && currentDir === "asc" ? "desc" : "asc";
}

export function pageCount(rowCount: number, pageSize: number): number {
  return Math.max(1, Math.ceil(rowCount / pageSize));
}

export type PageItem = number | "…";

/** The pager's list: every page up to 7, else the first, the neighbours of the shown one and the last. */
export function pageList(shown: number, last: number): PageItem[] {
  if (last <= 7) return Array.from({ length: last }, (_, i) => i + 1);
  const items: PageItem[] = [1];
  if (shown > 3) items.push("…");
  for (let page = Math.max(2, shown - 1); page <= Math.min(last - 1, shown + 1); page++) items.push(page);
  if (shown < last - 2) items.push("…");
  items.push(last);
  return items;
}

