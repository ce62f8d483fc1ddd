import { useState } from "react";
import { EMPTY_MARK } from "../lib/format";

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
}

/** The ids after toggling one: removed when chosen, appended when not; alone without `multiple`. */
export function toggleChoice(value: string[], id: string, multiple: boolean): string[] {
  if (!multiple) return [id];
  return value.includes(id) ? value.filter((chosen) => chosen !== id) : [...value, id];
}

/** A filterable list of checkboxes; it keeps no copy of the chosen ids. */
export function MultiSelect({ options, value, onChange, placeholder, multiple = true }: MultiSelectProps) {
  const [filter, setFilter] = useState("");
  const needle = filter.toLowerCase();
  const shown = needle === "" ? options : options.filter((o) => o.label.toLowerCase().includes(needle));

  return (
    <div className="space-y-2">
      <input
        type="text"
        className="input"
        placeholder={placeholder}
        value={filter}
        onChange={(event) => setFilter(event.target.value)}
      />
      <div className="max-h-44 overflow-y-auto rounded-md border border-slate-200 bg-white">
        {shown.length === 0 ? (
          <p className="px-3 py-2 text-sm text-slate-500">{EMPTY_MARK}</p>
        ) : (
          shown.map((option) => (
            <label
              key={option.id}
              className="flex cursor-pointer items-center gap-2 px-3 py-1.5 text-sm hover:bg-slate-50"
            >
              <input
                type={multiple ? "checkbox" : "radio"}
                className="accent-lumevrin-600"
                checked={value.includes(option.id)}
                onChange={() => onChange(toggleChoice(value, option.id, multiple))}
              />
              <span>{option.label}</span>
            </label>
          ))
        )}
      </div>
    </div>
  );
}
