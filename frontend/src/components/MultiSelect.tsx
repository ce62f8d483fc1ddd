import { observeElementRect } from "@tanstack/react-virtual";
import { useMemo, useState } from "react";
import { EMPTY_MARK } from "../lib/format";
import { perList } from "../lib/perList";
import { useWindowedRows } from "./useWindowedRows";

export interface MultiSelectOption {
  id: string;
  label: string;
}

export interface MultiSelectProps {
  options: MultiSelectOption[];
  value: string[];
  onChange: (ids: string[]) => void;
  placeholder?: string;
  multiple?: boolean;
  /** Focus the filter box when the list appears (a choice that opens on demand). */
  autoFocus?: boolean;
}

/** The ids after toggling one: removed when chosen, appended when not; alone without `multiple`. */
export function toggleChoice(value: string[], id: string, multiple: boolean): string[] {
  if (!multiple) return [id];
  return value.includes(id) ? value.filter((chosen) => chosen !== id) : [...value, id];
}

/** The lower-cased labels the filter matches, made once per options list rather than per keystroke. */
const searchKeysOf = perList((options: MultiSelectOption[]) => options.map((option) => option.label.toLowerCase()));

/** The options whose label holds the filter text, case aside, in their order. */
export function filterOptions(options: MultiSelectOption[], filter: string): MultiSelectOption[] {
  if (filter === "") return options;
  const needle = filter.toLowerCase();
  const keys = searchKeysOf(options);
  return options.filter((_, index) => keys[index].includes(needle));
}

// The list box is at most 11rem high (max-h-44); a row is one line of small text with its padding.
const LIST_MAX_HEIGHT = 176;
const ROW_HEIGHT = 32;
const OVERSCAN = 8;

// Before the box has a layout (a hidden form, a test without one), window as if it had its full height.
const observeListRect: typeof observeElementRect<HTMLDivElement> = (instance, report) =>
  observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : { ...rect, height: LIST_MAX_HEIGHT }));

// A row that has no layout yet keeps its estimate; a long label that wraps gets its real height.
const measureRow = (row: Element) => (row as HTMLElement).offsetHeight || ROW_HEIGHT;

/**
 * A filterable list of checkboxes; it keeps no copy of the chosen ids. Only
 * the rows on screen are drawn (a list can hold every person), and the row
 * that has the focus stays drawn while it scrolls away.
 */
export function MultiSelect({ options, value, onChange, placeholder, multiple = true, autoFocus = false }: MultiSelectProps) {
  const [filter, setFilter] = useState("");
  const shown = useMemo(() => filterOptions(options, filter), [options, filter]);
  const chosen = useMemo(() => new Set(value), [value]);
  const { scrollRef, virtualizer, listProps, rowProps } = useWindowedRows<HTMLDivElement>({
    count: shown.length,
    estimateSize: () => ROW_HEIGHT,
    getItemKey: (index) => shown[index].id,
    overscan: OVERSCAN,
    observeElementRect: observeListRect,
    measureElement: measureRow,
    focusable: "input",
    keys: { tab: true },
  });

  return (
    <div className="space-y-2">
      <input
        type="text"
        className="input"
        placeholder={placeholder}
        autoFocus={autoFocus}
        value={filter}
        onChange={(event) => setFilter(event.target.value)}
      />
      <div
        ref={scrollRef}
        className="max-h-44 overflow-y-auto rounded-md border border-slate-200 bg-white"
        {...listProps}
      >
        {shown.length === 0 ? (
          <p className="px-3 py-2 text-sm text-slate-500">{EMPTY_MARK}</p>
        ) : (
          <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
            {virtualizer.getVirtualItems().map((row) => {
              const option = shown[row.index];
              return (
                <label
                  key={row.key}
                  {...rowProps(row)}
                  className="absolute left-0 top-0 flex w-full cursor-pointer items-center gap-2 px-3 py-1.5 text-sm hover:bg-slate-50"
                >
                  <input
                    type={multiple ? "checkbox" : "radio"}
                    className="accent-lumevrin-600"
                    checked={chosen.has(option.id)}
                    onChange={() => onChange(toggleChoice(value, option.id, multiple))}
                  />
                  <span>{option.label}</span>
                </label>
              );
            })}
          </div>
        )}
      </div>
    </div>
  );
}
