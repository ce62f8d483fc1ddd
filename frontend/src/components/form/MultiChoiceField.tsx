import { useId } from "react";
import { MultiSelect, type MultiSelectOption } from "../MultiSelect";

export interface MultiChoiceFieldProps {
  label: string;
  /** The records offered, in their order. */
  options: MultiSelectOption[];
  /** The chosen ids, in the order they were chosen. */
  value: string[];
  onChange: (ids: string[]) => void;
  /** The placeholder of the filter box. */
  searchPlaceholder?: string;
}

/**
 * A labelled choice of several records: the heading names the group (its chips among it), the
 * filter box and the list.
 */
export function MultiChoiceField({ label, options, value, onChange, searchPlaceholder }: MultiChoiceFieldProps) {
  const headingId = useId();
  return (
    <div role="group" aria-labelledby={headingId}>
      <span id={headingId} className="label">
        {label}
      </span>
      <MultiSelect
        options={options}
        value={value}
        onChange={onChange}
        placeholder={searchPlaceholder}
        labelledBy={headingId}
      />
    </div>
  );
}
