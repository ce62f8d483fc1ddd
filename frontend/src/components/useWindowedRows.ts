import { defaultRangeExtractor, useVirtualizer, type Range, type VirtualItem, type VirtualizerOptions } from "@tanstack/react-virtual";
import { useCallback, useLayoutEffect, useRef, useState, type FocusEvent, type KeyboardEvent } from "react";

/** The keys that move the focus row by row, beyond the arrows, Home and End. */
export interface RowKeys {
  /** Tab from a row's last control goes on to the next row, Shift+Tab from its first control back
   * to the previous row's last, and the list is left from its last or first row: only the rows
   * on screen exist, so the browser would leave it early. */
  tab?: boolean;
  /** Page Up and Page Down move by this many rows. */
  pageRows?: number;
}

/** Where a key moves the focus among `count` rows from `index`; null leaves the key to the browser. */
export function rowKeyTarget(key: string, shift: boolean, index: number, count: number, keys: RowKeys): number | null {
  const last = count - 1;
  const within = (target: number) => Math.min(Math.max(target, 0), last);
  switch (key) {
    case "Tab":
      if (!keys.tab) return null;
      if (shift) return index > 0 ? index - 1 : null;
      return index < last ? index + 1 : null;
    case "ArrowDown":
      return within(index + 1);
    case "ArrowUp":
      return within(index - 1);
    case "PageDown":
      return keys.pageRows ? within(index + keys.pageRows) : null;
    case "PageUp":
      return keys.pageRows ? within(index - keys.pageRows) : null;
    case "Home":
      return 0;
    case "End":
      return last;
    default:
      return null;
  }
}

type RowEdge = "first" | "last";

/** A row's first or last control. */
function edgeControl(row: Element, focusable: string, edge: RowEdge): HTMLElement | null {
  const controls = row.querySelectorAll<HTMLElement>(focusable);
  return controls[edge === "first" ? 0 : controls.length - 1] ?? null;
}

export type WindowedRowsOptions<E extends HTMLElement> = Omit<
  VirtualizerOptions<E, Element>,
  "getScrollElement" | "rangeExtractor" | "scrollToFn" | "observeElementRect" | "observeElementOffset"
> &
  Partial<Pick<VirtualizerOptions<E, Element>, "observeElementRect">> & {
    /** A row kept drawn wherever the list scrolls (a dragged card); null or -1 for none. */
    pinned?: number | null;
    /** The controls of a row, as a selector ("input", "a"); the first takes the focus. */
    focusable?: string;
    /** The keys that move the focus; the arrows, Home and End always do. */
    keys?: RowKeys;
    /** Rows are drawn at the height `estimateSize` gives them and never measured (a measure lays
     * the page out again). */
    fixedSizes?: boolean;
  };

/**
 * A list that draws only the rows in view of its scroll box (`scrollRef`), each row an element
 * with `data-index`. The row holding the focus stays drawn while it scrolls away, as does
 * `pinned`, so that the focus and a drag keep their node. `focusRow` moves the focus to a row
 * that may not be drawn yet: the row is drawn first, then focused and brought into view.
 * The scroll box takes `listProps`: they follow the focused row and move it by key.
 */
export function useWindowedRows<E extends HTMLElement>({
  pinned = null,
  focusable = "a[href], button, input",
  keys = {},
  fixedSizes = false,
  ...options
}: WindowedRowsOptions<E>) {
  const scrollRef = useRef<E | null>(null);
  const [focused, setFocused] = useState<number | null>(null);
  // The row a key asked for, and which of its controls, to focus once it is drawn.
  const focusWanted = useRef<{ index: number; edge: RowEdge } | null>(null);

  const rangeExtractor = useCallback(
    (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      const extra = [focused, pinned].filter(
        (index): index is number => index !== null && index >= 0 && index < range.count && !indexes.includes(index),
      );
      return extra.length === 0 ? indexes : [...new Set([...indexes, ...extra])].sort((a, b) => a - b);
    },
    [focused, pinned],
  );
  const virtualizer = useVirtualizer<E, Element>({
    ...options,
    getScrollElement: () => scrollRef.current,
    rangeExtractor,
  });

  const rowFocusable = (index: number, edge: RowEdge) => {
    const row = scrollRef.current?.querySelector(`[data-index="${index}"]`);
    return row ? edgeControl(row, focusable, edge) : null;
  };

  const focusRow = (index: number, edge: RowEdge) => {
    virtualizer.scrollToIndex(index);
    const node = rowFocusable(index, edge);
    if (node) {
      node.focus();
      return;
    }
    // Not drawn yet: as the focused row it is drawn on the next render, and focused there.
    focusWanted.current = { index, edge };
    setFocused(index);
  };

  useLayoutEffect(() => {
    const wanted = focusWanted.current;
    if (wanted === null) return;
    const node = rowFocusable(wanted.index, wanted.edge);
    if (!node) return;
    focusWanted.current = null;
    node.focus();
  });

  const rowOf = (target: EventTarget) => (target as HTMLElement).closest<HTMLElement>("[data-index]");

  const listProps = {
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => {
      const row = rowOf(event.target);
      if (!row || event.altKey || event.ctrlKey || event.metaKey) return;
      const tab = event.key === "Tab";
      // Within a row, Tab is the browser's.
      if (tab && edgeControl(row, focusable, event.shiftKey ? "first" : "last") !== event.target) return;
      const target = rowKeyTarget(event.key, event.shiftKey, Number(row.dataset.index), options.count, keys);
      if (target === null) return;
      event.preventDefault();
      focusRow(target, tab && event.shiftKey ? "last" : "first");
    },
    onFocus: (event: FocusEvent<HTMLElement>) => {
      const row = rowOf(event.target);
      if (row) setFocused(Number(row.dataset.index));
    },
    onBlur: (event: FocusEvent<HTMLElement>) => {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocused(null);
    },
  };

  /** What a drawn row's element takes besides its key: measured (or sized), placed, found by index. */
  const rowProps = (item: VirtualItem) =>
    fixedSizes
      ? { "data-index": item.index, style: { transform: `translateY(${item.start}px)`, height: item.size } }
      : { ref: virtualizer.measureElement, "data-index": item.index, style: { transform: `translateY(${item.start}px)` } };

  return { scrollRef, virtualizer, listProps, rowProps };
}
