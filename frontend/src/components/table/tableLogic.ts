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

/** Rows where some column's search text holds the query (trimmed, case-insensitive). */
export function filterRows<Row>(rows: Row[], columns: Column<Row>[], query: string): Row[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return rows;
  return rows.filter((row) =>
    columns.some((column) => searchText(column, row).toLowerCase().includes(needle)),
  );
}

/** A stable sort by the column's sortValue; unknown or unsortable keys keep the order. */
export function sortRows<Row>(
  rows: Row[],
  columns: Column<Row>[],
  sortKey: string | null,
  sortDir: SortDir,
): Row[] {
  const column = sortKey === null ? undefined : columns.find((c) => c.key === sortKey);
  const sortValue = column?.sortValue;
  if (!sortValue) return rows;
  const sign = sortDir === "desc" ? -1 : 1;
  return rows
    .map((row) => ({ row, value: sortValue(row) }))
    .sort((a, b) => (a.value < b.value ? -sign : a.value > b.value ? sign : 0))
    .map((entry) => entry.row);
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

