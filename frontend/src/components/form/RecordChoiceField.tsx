import { ChevronDown } from "lucide-react";
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { useDismiss } from "../../focus/useDismiss";
import { EMPTY_MARK } from "../../lib/format";
import { perList } from "../../lib/perList";
import { indexedById } from "../../lib/recordIndexes";
import { MultiSelect, type MultiSelectOption } from "../MultiSelect";
import { FormField } from "../FormField";

export interface RecordChoiceFieldProps {
  label: string;
  /** The records offered, in their order. */
  options: MultiSelectOption[];
  /** The chosen id; null for none. An id that no option has shows "—" and is kept until another choice. */
  value: string | null;
  onChange: (id: string | null) => void;
  /** The placeholder of the filter box. */
  searchPlaceholder?: string;
}

/** "—" (no record) first, then the records. */
const withNone = perList((options: MultiSelectOption[]) => [{ id: "", label: EMPTY_MARK }, ...options]);

/**
 * A labelled choice of one record among every person or company: the chosen
 * name on a button that opens a filterable list drawn only where it is on
 * screen (a native choice would build one entry per record when the form
 * opens). "—" stands for no record. The button is named by the label and the chosen name, and
 * the open list's filter box and list by the label.
 */
export function RecordChoiceField({ label, options, value, onChange, searchPlaceholder }: RecordChoiceFieldProps) {
  const [open, setOpen] = useState(false);
  const listId = useId();
  const rootRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const chosen = value === null ? undefined : indexedById(options).get(value);

  // A press outside, or Tab on past the list, closes it.
  useDismiss(rootRef, () => setOpen(false), open);

  // The open list is brought into view: at the foot of a dialog it would open below its edge.
  useEffect(() => {
    if (open) listRef.current?.scrollIntoView?.({ block: "nearest" });
  }, [open]);

  const close = () => {
    setOpen(false);
    buttonRef.current?.focus();
  };
  const pick = (id: string) => {
    onChange(id === "" ? null : id);
    close();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (!open || event.key !== "Escape") return;
    // Escape closes the open list only; it does not reach the dialog around the form.
    event.stopPropagation();
    close();
  };

  return (
    <FormField label={label}>
      {(id, labelId) => (
        <div ref={rootRef} onKeyDown={onKeyDown}>
          <button
            ref={buttonRef}
            id={id}
            type="button"
            className="input flex items-center justify-between gap-2 bg-white text-left"
            aria-label={`${label} ${chosen ? chosen.label : EMPTY_MARK}`}
            aria-haspopup="listbox"
            aria-controls={listId}
            aria-expanded={open}
            onClick={() => setOpen((shown) => !shown)}
          >
            <span className="truncate">{chosen ? chosen.label : EMPTY_MARK}</span>
            <ChevronDown className="h-4 w-4 shrink-0 text-slate-400" aria-hidden />
          </button>
          {open ? (
            <div ref={listRef} className="mt-1">
              <MultiSelect
                multiple={false}
                autoFocus
                options={withNone(options)}
                value={[chosen ? chosen.id : ""]}
                placeholder={searchPlaceholder}
                labelledBy={labelId}
                listId={listId}
                onChange={([id]) => pick(id)}
              />
            </div>
          ) : null}
        </div>
      )}
    </FormField>
  );
}
