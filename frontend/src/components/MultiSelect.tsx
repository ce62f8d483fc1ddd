import { observeElementRect } from "@tanstack/react-virtual";
import clsx from "clsx";
import { Check, X } from "lucide-react";
import { useId, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { EMPTY_MARK } from "../lib/format";
import { perList } from "../lib/perList";
import { indexedById } from "../lib/recordIndexes";
import { useRemovalFocus } from "../focus/removalFocus";
import { rowKeyTarget, useWindowedRows } from "./useWindowedRows";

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
  /** The id of the visible text that names the filter box and the list (the field's label). */
  labelledBy: string;
  /** The list box's id, for a control that opens it (else one of its own). */
  listId?: string;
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
// Page Up and Page Down move by about a box of rows.
const MOVE_KEYS = { pageRows: 5 };

// Before the box has a layout (a hidden form, a test without one), window as if it had its full height.
const observeListRect: typeof observeElementRect<HTMLDivElement> = (instance, report) =>
  observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : { ...rect, height: LIST_MAX_HEIGHT }));

// A row that has no layout yet keeps its estimate; a long label that wraps gets its real height.
const measureRow = (row: Element) => (row as HTMLElement).offsetHeight || ROW_HEIGHT;

/**
 * A filterable list of choices; it keeps no copy of the chosen ids. The filter box is a
 * combobox and the list a listbox, each one Tab stop: the arrows, Page Up and Page Down (and in
 * the list Home and End) move the active option, which the list scrolls to; Enter, and Space in
 * the list, tick it (or pick it, for a single choice). No key inside ever sends the form. Only the
 * rows on screen are drawn (a list can hold every person), the active one always among them.
 * With `multiple`, the chosen options stand above as chips; a press removes one. The filter box
 * and the list are named by the field's label; each drawn option tells its place in the whole list.
 */
export function MultiSelect({
  options,
  value,
  onChange,
  placeholder,
  multiple = true,
  autoFocus = false,
  labelledBy,
  listId: givenListId,
}: MultiSelectProps) {
  const { t } = useTranslation();
  const [filter, setFilter] = useState("");
  const [active, setActive] = useState(-1);
  const ownListId = useId();
  const listId = givenListId ?? ownListId;
  const filterRef = useRef<HTMLInputElement>(null);
  const chipsRef = useRef<HTMLDivElement>(null);
  const shown = useMemo(() => filterOptions(options, filter), [options, filter]);
  const chosen = useMemo(() => new Set(value), [value]);
  const { scrollRef, virtualizer, rowProps } = useWindowedRows<HTMLDivElement>({
    count: shown.length,
    estimateSize: () => ROW_HEIGHT,
    getItemKey: (index) => shown[index].id,
    overscan: OVERSCAN,
    observeElementRect: observeListRect,
    measureElement: measureRow,
    pinned: active < shown.length ? active : null,
  });
  const optionId = (index: number) => `${listId}-${index}`;
  const activeId = active >= 0 && active < shown.length ? optionId(active) : undefined;

  const toggle = (id: string) => onChange(toggleChoice(value, id, multiple));
  const activate = (index: number) => {
    setActive(index);
    if (index >= 0) virtualizer.scrollToIndex(index);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLElement>, inFilter: boolean) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === "Enter" || (event.key === " " && !inFilter)) {
      // Inside a form, Enter would send it: here it only ticks or picks.
      event.preventDefault();
      if (activeId) toggle(shown[active].id);
      return;
    }
    // Home and End move the caret of the filter box.
    if (event.key === "Tab" || (inFilter && (event.key === "Home" || event.key === "End"))) return;
    const target = rowKeyTarget(event.key, event.shiftKey, active, shown.length, MOVE_KEYS);
    if (target === null) return;
    event.preventDefault();
    if (target >= 0) activate(target);
  };

  const chips = multiple ? value.map((id) => indexedById(options).get(id)).filter((option) => option !== undefined) : [];

  // A chip pressed hands the focus to the next chip, else the one before, else the filter box.
  const removal = useRemovalFocus(
    chips.map((option) => option.id),
    (place) => (chipsRef.current?.children[place] as HTMLElement | undefined)?.focus(),
    () => filterRef.current?.focus(),
  );

  return (
    <div className="space-y-2">
      {chips.length > 0 ? (
        <div ref={chipsRef} className="flex flex-wrap gap-2">
          {chips.map((option) => (
            <button
              key={option.id}
              type="button"
              aria-label={t("common.remove_named", { name: option.label })}
              className="inline-flex max-w-full items-center gap-1 rounded-full border border-lumevrin-500 bg-lumevrin-50 px-3 py-1 text-sm font-medium text-lumevrin-700"
              onClick={() => {
                removal.removing(option.id);
                toggle(option.id);
              }}
            >
              <span className="truncate">{option.label}</span>
              <X className="h-3.5 w-3.5 shrink-0" aria-hidden="true" />
            </button>
          ))}
        </div>
      ) : null}
      <input
        ref={filterRef}
        type="text"
        className="input"
        role="combobox"
        aria-labelledby={labelledBy}
        aria-expanded="true"
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={activeId}
        placeholder={placeholder}
        autoFocus={autoFocus}
        value={filter}
        onChange={(event) => {
          setFilter(event.target.value);
          // A typed filter makes its first match the active option, which Enter takes.
          setActive(event.target.value === "" ? -1 : 0);
          virtualizer.scrollToOffset(0);
        }}
        onKeyDown={(event) => onKeyDown(event, true)}
      />
      <div
        ref={scrollRef}
        id={listId}
        role="listbox"
        tabIndex={0}
        aria-labelledby={labelledBy}
        aria-multiselectable={multiple}
        aria-activedescendant={activeId}
        className="max-h-44 overflow-y-auto rounded-md border border-slate-200 bg-white focus:outline-none focus-visible:ring-2 focus-visible:ring-lumevrin-400"
        onKeyDown={(event) => onKeyDown(event, false)}
        onFocus={(event) => {
          if (event.target !== event.currentTarget || activeId) return;
          const first = shown.findIndex((option) => chosen.has(option.id));
          if (shown.length > 0) activate(Math.max(first, 0));
        }}
      >
        {shown.length === 0 ? (
          <p className="px-3 py-2 text-sm text-slate-500">{EMPTY_MARK}</p>
        ) : (
          <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
            {virtualizer.getVirtualItems().map((row) => {
              const option = shown[row.index];
              const selected = chosen.has(option.id);
              return (
                <div
                  key={row.key}
                  {...rowProps(row)}
                  id={optionId(row.index)}
                  role="option"
                  aria-selected={selected}
                  aria-posinset={row.index + 1}
                  aria-setsize={shown.length}
                  className={clsx(
                    "absolute left-0 top-0 flex w-full cursor-pointer items-center gap-2 px-3 py-1.5 text-sm hover:bg-slate-50",
                    row.index === active && "bg-lumevrin-50 ring-1 ring-inset ring-lumevrin-300",
                  )}
                  onClick={() => {
                    setActive(row.index);
                    toggle(option.id);
                  }}
                >
                  <span
                    aria-hidden="true"
                    className={clsx(
                      "flex h-4 w-4 shrink-0 items-center justify-center border",
                      multiple ? "rounded" : "rounded-full",
                      selected ? "border-lumevrin-600 bg-lumevrin-600 text-white" : "border-slate-400 bg-white",
                    )}
                  >
                    {selected ? <Check className="h-3 w-3" strokeWidth={3} /> : null}
                  </span>
                  <span>{option.label}</span>
                </div>
              );
            })}
          </div>
        )}
      </div>
    </div>
  );
}
