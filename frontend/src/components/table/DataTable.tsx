import clsx from "clsx";
import { ChevronLeft, ChevronRight, Search } from "lucide-react";
import { memo, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { KeptFocusButton } from "../KeptFocusButton";
import { RowIconDefs } from "./rowIcons";
import {
  narrowRows,
  nextSortDir,
  pageCount,
  pageList,
  rowSearchOf,
  rowsAt,
  sortOrderLater,
  sortOrderNow,
  sortValueOf,
  type Column,
  type Narrowed,
  type RowOrder,
  type SortDir,
} from "./tableLogic";

export type { Column, SortDir } from "./tableLogic";

export interface DataTableProps<Row extends { id: string }> {
  rows: Row[];
  columns: Column<Row>[];
  filters?: ReactNode;
  emptyState?: ReactNode;
  onRowClick?: (row: Row) => void;
  actions?: (row: Row) => ReactNode;
  /** Given at all (null included), the sort is controlled by the owner. */
  sortKey?: string | null;
  sortDir?: SortDir;
  onSortChange?: (key: string, dir: SortDir) => void;
  pageSize?: number;
}

export const DEFAULT_PAGE_SIZE = 25;

const PAGER_ARROW = "rounded border border-slate-200 bg-white p-1 aria-disabled:cursor-default aria-disabled:opacity-40";

// A link in a cell does its own job: a record link already navigates (the row
// would add a second history entry), a website goes to the system browser.
const insideLink = (target: EventTarget) => target instanceof Element && target.closest("a") !== null;

export function DataTable<Row extends { id: string }>(props: DataTableProps<Row>) {
  const { rows, columns, filters, emptyState, onRowClick, actions, onSortChange } = props;
  const pageSize = props.pageSize ?? DEFAULT_PAGE_SIZE;
  const { t } = useTranslation();
  const [query, setQuery] = useState("");
  const [page, setPage] = useState(1);
  const [localSortKey, setLocalSortKey] = useState<string | null>(null);
  const [localSortDir, setLocalSortDir] = useState<SortDir>("asc");

  const controlled = props.sortKey !== undefined;
  const sortKey = controlled ? (props.sortKey ?? null) : localSortKey;
  const sortDir = controlled ? (props.sortDir ?? "asc") : localSortDir;

  // The rows are sorted before the text filter: a stable sort keeps the same order for any
  // subset, so a keystroke only narrows the sorted positions. The sort keys and search texts are
  // prepared once per list and column function, and each direction sorted once; the table works
  // with positions in the list and builds row objects for the page shown only.
  const sortValue = sortValueOf(columns, sortKey);
  // A long list of mostly distinct values (90,000 titles) is sorted in slices: until its order is
  // there, the table keeps the order it showed for the same list and says it is busy.
  const [sortsDone, setSortsDone] = useState(0);
  const wantedOrder = useMemo(
    () => sortOrderNow(rows, sortValue, sortDir),
    // `sortsDone`: a sort finished in slices is read again.
    [rows, sortValue, sortDir, sortsDone],
  );
  const sorting = wantedOrder === undefined;
  useEffect(() => {
    if (!sorting || !sortValue) return;
    return sortOrderLater(rows, sortValue, sortDir, () => setSortsDone((done) => done + 1));
  }, [sorting, rows, sortValue, sortDir]);
  const lastOrder = useRef<{ rows: Row[]; order: RowOrder }>({ rows, order: null });
  const order = sorting ? (lastOrder.current.rows === rows ? lastOrder.current.order : null) : wantedOrder;
  lastOrder.current = { rows, order };
  const search = useMemo(() => rowSearchOf(rows, columns), [rows, columns]);
  // Prepared in slices once the list is drawn, so the first keystroke finds the texts ready.
  useEffect(() => search.prepareInSlices(), [search]);
  const lastNarrowed = useRef<Narrowed | null>(null);
  const narrowed = useMemo(
    () => narrowRows(search, order, query, lastNarrowed.current),
    [search, order, query],
  );
  lastNarrowed.current = narrowed;
  const rowCount = narrowed.shown ? narrowed.shown.length : rows.length;
  const pages = pageCount(rowCount, pageSize);
  // A list that shrinks from outside shows its last page; the page is not reset.
  const shown = Math.min(page, pages);
  const firstIndex = (shown - 1) * pageSize;
  const pageRows = useMemo(
    () => rowsAt(rows, narrowed.shown, firstIndex, firstIndex + pageSize),
    [rows, narrowed, firstIndex, pageSize],
  );
  const items = useMemo(() => pageList(shown, pages), [shown, pages]);

  const onHeaderClick = (key: string) => {
    const dir = nextSortDir(key, sortKey, sortDir);
    setPage(1);
    if (controlled) {
      onSortChange?.(key, dir);
    } else {
      setLocalSortKey(key);
      setLocalSortDir(dir);
    }
  };

  const columnCount = columns.length + (actions ? 1 : 0);

  return (
    <div className="space-y-3">
      <RowIconDefs />
      <div className="flex flex-wrap items-center gap-3">
        <div className="relative min-w-[240px] flex-1">
          <Search className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-slate-400" />
          <input
            type="search"
            className="input pl-9"
            placeholder={t("common.search")}
            aria-label={t("common.search")}
            value={query}
            onChange={(event) => {
              setQuery(event.target.value);
              setPage(1);
            }}
          />
        </div>
        {filters}
      </div>

      <div className="overflow-x-auto rounded-lg border border-slate-200 bg-white" aria-busy={sorting || undefined}>
        <table className="w-full table-fixed text-sm">
          <thead className="bg-slate-50">
            <tr>
              {columns.map((column) => (
                <th
                  key={column.key}
                  scope="col"
                  className={clsx("truncate px-4 py-2 text-left font-medium text-slate-600", column.className)}
                  title={typeof column.header === "string" ? column.header : undefined}
                  aria-sort={
                    column.key === sortKey && column.sortValue
                      ? sortDir === "asc"
                        ? "ascending"
                        : "descending"
                      : undefined
                  }
                >
                  {column.sortValue ? (
                    <button
                      type="button"
                      className="inline-flex max-w-full items-center gap-1 hover:text-slate-900"
                      onClick={() => onHeaderClick(column.key)}
                    >
                      <span className="truncate">{column.header}</span>
                      {column.key === sortKey ? (
                        <span aria-hidden="true">{sortDir === "asc" ? "▲" : "▼"}</span>
                      ) : null}
                    </button>
                  ) : (
                    column.header
                  )}
                </th>
              ))}
              {actions ? (
                <th scope="col" className="w-32 px-4 py-2 text-right font-medium text-slate-600">
                  {t("common.actions")}
                </th>
              ) : null}
            </tr>
          </thead>
          <tbody>
            {pageRows.length === 0 ? (
              <tr>
                <td colSpan={columnCount} className="px-4 py-8 text-center text-slate-500">
                  {emptyState ?? t("common.empty")}
                </td>
              </tr>
            ) : (
              pageRows.map((row) => (
                <TableRow key={row.id} row={row} columns={columns} onRowClick={onRowClick} actions={actions} />
              ))
            )}
          </tbody>
        </table>
      </div>

      {pages > 1 ? (
        <nav aria-label={t("assistive.pager")} className="flex items-center justify-between text-sm">
          <span className="text-xs text-slate-500">
            {`${firstIndex + 1}–${firstIndex + pageRows.length} / ${rowCount}`}
          </span>
          <div className="flex items-center gap-1">
            {/* At either end its arrow stays where the focus is, so that Enter held on "next" to
                the last page leaves the focus on it, read as unavailable, and Tab goes on from
                the pager. */}
            <KeptFocusButton
              className={PAGER_ARROW}
              aria-label={t("assistive.previous_page")}
              unavailable={shown === 1}
              onClick={() => setPage(shown - 1)}
            >
              <ChevronLeft className="h-4 w-4" />
            </KeptFocusButton>
            {items.map((item, index) =>
              item === "…" ? (
                <span key={`gap-${index}`} className="px-1 text-slate-500">
                  …
                </span>
              ) : (
                <button
                  key={item}
                  type="button"
                  aria-current={item === shown ? "page" : undefined}
                  className={clsx(
                    "min-w-[2rem] rounded px-2 py-1",
                    item === shown
                      ? "bg-lumevrin-600 text-white"
                      : "border border-slate-200 bg-white text-slate-700 hover:bg-slate-50",
                  )}
                  onClick={() => setPage(item)}
                >
                  {item}
                </button>
              ),
            )}
            <KeptFocusButton
              className={PAGER_ARROW}
              aria-label={t("assistive.next_page")}
              unavailable={shown === pages}
              onClick={() => setPage(shown + 1)}
            >
              <ChevronRight className="h-4 w-4" />
            </KeptFocusButton>
          </div>
        </nav>
      ) : null}
    </div>
  );
}

interface TableRowProps<Row extends { id: string }> {
  row: Row;
  columns: Column<Row>[];
  onRowClick?: (row: Row) => void;
  actions?: (row: Row) => ReactNode;
}

// A cell is cut to one line: its whole text, the one the search box looks in, is its tooltip.
function cellTitle<Row>(column: Column<Row>, row: Row, cell: ReactNode): string | undefined {
  const plain = typeof cell === "string" || typeof cell === "number" ? String(cell) : "";
  const text = column.searchValue ? column.searchValue(row) : plain;
  return text === "" ? undefined : text;
}

// A row is drawn again only when its record, the columns or the handlers change.
const TableRow = memo(function TableRow<Row extends { id: string }>(props: TableRowProps<Row>) {
  const { row, columns, onRowClick, actions } = props;
  return (
    <tr
      data-record-id={row.id}
      className={clsx("border-t border-slate-100 hover:bg-slate-50", onRowClick && "cursor-pointer")}
      onClick={onRowClick ? (event) => !insideLink(event.target) && onRowClick(row) : undefined}
    >
      {columns.map((column) => {
        const cell = column.accessor(row);
        return (
          <td
            key={column.key}
            className={clsx("truncate px-4 py-2 align-top", column.className)}
            title={cellTitle(column, row, cell)}
          >
            {cell}
          </td>
        );
      })}
      {actions ? (
        <td className="whitespace-nowrap px-4 py-2 text-right align-top" onClick={(event) => event.stopPropagation()}>
          {actions(row)}
        </td>
      ) : null}
    </tr>
  );
}) as <Row extends { id: string }>(props: TableRowProps<Row>) => ReactNode;
