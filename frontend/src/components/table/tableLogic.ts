import type { ReactNode } from "react";
import { perList } from "../../lib/perList";
import { sortInSlices } from "./slicedSort";

export type SortDir = "asc" | "desc";
export type SortValue = string | number;

export interface Column<Row> {
  key: string;
  header: ReactNode;
  accessor: (row: Row) => ReactNode;
  /**
   * The column's values are worked out once per list (rows array) and function: a function kept
   * the same across renders (declared outside the component, or memoised on what it reads) is
   * not called again for a list it has already seen, also after the table is left and reopened.
   */
  searchValue?: (row: Row) => string;
  sortValue?: (row: Row) => SortValue;
  className?: string;
}

/**
 * Values worked out once per list version: a rows array and a function of a row. A list that
 * is replaced takes its values with it (the arrays are weak keys); the functions of one list are
 * few (one per column and language), so their map is not pruned.
 */
class ListMemo<Value> {
  private readonly byList = perList((_rows: readonly unknown[]) => new Map<unknown, Value>());

  get(rows: readonly unknown[], fn: unknown, make: () => Value): Value {
    const byFn = this.byList(rows);
    let value = byFn.get(fn);
    if (value === undefined) {
      value = make();
      byFn.set(fn, value);
    }
    return value;
  }
}

/** One column's lower-cased search texts for one list, filled from the first row on. */
interface ColumnTexts {
  texts: string[];
  text: (row: never) => string;
  /** The lower-cased form of texts met before, while they are few (a type, a date, one name). */
  lowered: Map<string, string>;
}

// A column of few distinct texts keeps one lower-cased string per text rather than one per row
// (one per row and column costs tens of MiB on the longest lists); a column of mostly distinct
// texts stops looking them up once this many are kept.
const LOWERED_KEPT = 4096;

// A function may serve as one column's searchValue and another's accessor; the two read a row
// differently (an accessor's element counts as no text), so each role has its own texts.
const searchValueTexts = new ListMemo<ColumnTexts>();
const accessorTexts = new ListMemo<ColumnTexts>();

/** A cell given as text or number is searched as shown; anything else (nothing, an element) is not. */
function cellText(cell: ReactNode): string {
  if (typeof cell === "string") return cell;
  if (typeof cell === "number") return String(cell);
  return "";
}

/** The column's search texts for this list: its searchValue, else its text or number cell. */
function columnTexts<Row>(rows: Row[], column: Column<Row>): ColumnTexts {
  const { searchValue, accessor } = column;
  if (searchValue) return searchValueTexts.get(rows, searchValue, () => ({ texts: [], text: searchValue, lowered: new Map() }));
  return accessorTexts.get(rows, accessor, () => ({
    texts: [],
    text: (row: Row) => cellText(accessor(row)),
    lowered: new Map(),
  }));
}

function fillTexts<Row>(rows: Row[], column: ColumnTexts, upTo: number) {
  const { texts, lowered } = column;
  const text = column.text as (row: Row) => string;
  for (let index = texts.length; index < upTo; index++) {
    const raw = text(rows[index]);
    let lower = lowered.get(raw);
    if (lower === undefined) {
      lower = raw.toLowerCase();
      if (lowered.size < LOWERED_KEPT) lowered.set(raw, lower);
    }
    texts.push(lower);
  }
}

/** Rows prepared between two looks at the clock. */
const SLICE_ROWS = 500;
/** The longest a slice of preparation holds the thread. */
const SLICE_MS = 8;

/** What the search box looks through: one list's rows under one set of columns. */
export interface RowSearch {
  rowCount: number;
  /** Per column, every row's lower-cased text: whatever is not prepared yet, prepared now. */
  texts: () => string[][];
  /**
   * Prepares the texts a few milliseconds at a time, one task after another, so that the first
   * query finds them ready without one long task.
   * Returns a function that stops it.
   */
  prepareInSlices: () => () => void;
}

export function rowSearchOf<Row>(rows: Row[], columns: Column<Row>[]): RowSearch {
  const columnsTexts = columns.map((column) => columnTexts(rows, column));
  let texts: string[][] | null = null;
  return {
    rowCount: rows.length,
    texts: () => {
      if (!texts) {
        for (const column of columnsTexts) fillTexts(rows, column, rows.length);
        texts = columnsTexts.map((column) => column.texts);
      }
      return texts;
    },
    prepareInSlices: () => {
      let timer: ReturnType<typeof setTimeout> | undefined;
      const slice = () => {
        const until = performance.now() + SLICE_MS;
        for (const column of columnsTexts) {
          while (column.texts.length < rows.length) {
            if (performance.now() >= until) {
              timer = setTimeout(slice, 0);
              return;
            }
            fillTexts(rows, column, Math.min(rows.length, column.texts.length + SLICE_ROWS));
          }
        }
      };
      timer = setTimeout(slice, 0);
      return () => clearTimeout(timer);
    },
  };
}

/** The rows to show, as positions in the list, in the order shown; null: every row, as listed. */
export type RowOrder = readonly number[] | null;

/** One search's answer, kept so that a query typed further only looks through what it left. */
export interface Narrowed {
  search: RowSearch;
  order: RowOrder;
  needle: string;
  shown: RowOrder;
}

/**
 * The rows (as positions, in `order`) where some column's search text holds the query, trimmed
 * and lower-cased; an empty query keeps them all. When the query only grows the previous one
 * over the same rows, columns and order, the rows the previous query dropped stay dropped.
 */
export function narrowRows(search: RowSearch, order: RowOrder, query: string, previous?: Narrowed | null): Narrowed {
  const needle = query.trim().toLowerCase();
  if (needle === "") return { search, order, needle, shown: order };
  const resumes =
    previous && previous.search === search && previous.order === order && previous.needle !== "" && needle.includes(previous.needle);
  const candidates = resumes ? previous.shown : order;
  const texts = search.texts();
  // Plain loops: a callback per row and column costs this engine several times the test itself.
  const matches = (index: number) => {
    for (let column = 0; column < texts.length; column++) if (texts[column][index].includes(needle)) return true;
    return false;
  };
  const shown: number[] = [];
  const count = candidates ? candidates.length : search.rowCount;
  for (let position = 0; position < count; position++) {
    const index = candidates ? candidates[position] : position;
    if (matches(index)) shown.push(index);
  }
  return { search, order, needle, shown };
}

/** The sort function of the column named by `sortKey`, if it is sortable. */
export function sortValueOf<Row>(columns: Column<Row>[], sortKey: string | null): Column<Row>["sortValue"] {
  return sortKey === null ? undefined : columns.find((c) => c.key === sortKey)?.sortValue;
}

interface SortKeys {
  values: SortValue[];
  asc?: RowOrder;
  desc?: RowOrder;
}

const sortKeys = new ListMemo<SortKeys>();

// Values neither less nor greater than each other (equal, or a text against a number) keep
// their order: the position breaks the tie, whatever the engine's sort.
function comparatorOf(values: SortValue[], sortDir: SortDir) {
  const sign = sortDir === "desc" ? -1 : 1;
  return (a: number, b: number) => {
    const x = values[a];
    const y = values[b];
    return x < y ? -sign : x > y ? sign : a - b;
  };
}

/** The order when it needs no sort of every row (null: already in order), else undefined. */
function quickOrderOf(values: SortValue[], sortDir: SortDir): RowOrder | undefined {
  const compare = comparatorOf(values, sortDir);
  // Lists often arrive in the order asked for (the actions, latest first): one pass tells.
  let inOrder = true;
  for (let index = 1; index < values.length && inOrder; index++) inOrder = compare(index - 1, index) <= 0;
  if (inOrder) return null;
  return rankedOrder(values, sortDir);
}

function orderOf(values: SortValue[], sortDir: SortDir): RowOrder {
  const quick = quickOrderOf(values, sortDir);
  return quick !== undefined ? quick : Array.from(values, (_, index) => index).sort(comparatorOf(values, sortDir));
}

/**
 * The stable order by ranks: the distinct values sorted, then the rows placed by their value's rank, in list order within a rank. It
 * costs this engine a fraction of a sort of every row by a comparison function when values
 * repeat. Only for values of one kind, none of them NaN: there a value's rank is what the
 * comparison says.
 */
function rankedOrder(values: SortValue[], sortDir: SortDir): number[] | undefined {
  const kind = typeof values[0];
  for (const value of values) if (typeof value !== kind || value !== value) return undefined;
  const unique = new Set(values);
  // Mostly distinct values (the names) gain nothing from ranks: the plain sort is quicker there.
  if (unique.size * 4 > values.length) return undefined;
  const distinct = [...unique].sort((x, y) => (x < y ? -1 : x > y ? 1 : 0));
  if (sortDir === "desc") distinct.reverse();
  const rankOf = new Map(distinct.map((value, rank) => [value, rank]));
  const ranks = new Int32Array(values.length);
  // starts[rank]: where the rows of that rank begin in the order.
  const starts = new Int32Array(distinct.length + 1);
  for (let index = 0; index < values.length; index++) {
    const rank = rankOf.get(values[index]) ?? 0;
    ranks[index] = rank;
    starts[rank + 1]++;
  }
  for (let rank = 1; rank <= distinct.length; rank++) starts[rank] += starts[rank - 1];
  const order = new Array<number>(values.length);
  for (let index = 0; index < values.length; index++) order[starts[ranks[index]]++] = index;
  return order;
}

const keysOf = <Row>(rows: Row[], sortValue: (row: Row) => SortValue) =>
  sortKeys.get(rows, sortValue, () => ({ values: rows.map(sortValue) }));

/** From this many rows on, a sort of mostly distinct values is done in slices (sortOrderLater). */
export const SLICED_SORT_ROWS = 25_000;

/**
 * The rows' order under `sortValue` (texts by UTF-16 code units, numbers numerically), stable;
 * without one the rows keep theirs (null). Each row's value is taken once per list and function,
 * and each direction sorted once. Undefined when the order is neither known nor quick to find: a
 * sort of every row of a long list, which sortOrderLater does in slices.
 */
export function sortOrderNow<Row>(rows: Row[], sortValue: Column<Row>["sortValue"], sortDir: SortDir): RowOrder | undefined {
  if (!sortValue) return null;
  const keys = keysOf(rows, sortValue);
  if (keys[sortDir] !== undefined) return keys[sortDir];
  if (rows.length < SLICED_SORT_ROWS) return (keys[sortDir] = orderOf(keys.values, sortDir));
  const quick = quickOrderOf(keys.values, sortDir);
  if (quick !== undefined) keys[sortDir] = quick;
  return quick;
}

/**
 * Sorts in slices the order sortOrderNow left undone, keeps it with the list, then calls `done`.
 * Answers a function that stops it.
 */
export function sortOrderLater<Row>(
  rows: Row[],
  sortValue: (row: Row) => SortValue,
  sortDir: SortDir,
  done: () => void,
): () => void {
  const keys = keysOf(rows, sortValue);
  return sortInSlices(keys.values.length, comparatorOf(keys.values, sortDir), (order) => {
    keys[sortDir] = order;
    done();
  });
}

/** The rows at the given positions; every row as listed for null. */
export function rowsAt<Row>(rows: Row[], order: RowOrder, from = 0, to = order ? order.length : rows.length): Row[] {
  if (!order) return rows.slice(from, to);
  return order.slice(from, to).map((index) => rows[index]);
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
