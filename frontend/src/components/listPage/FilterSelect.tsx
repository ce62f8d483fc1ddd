import clsx from "clsx";
import { useTranslation } from "react-i18next";

export interface FilterOption {
  value: string;
  label: string;
}

export interface FilterSelectProps {
  /** What the filter narrows by; the first entry reads "All <label>". */
  label: string;
  value: string;
  options: FilterOption[];
  onChange: (value: string) => void;
  /** Extra classes; the select is as wide as its longest entry, so no entry is cut off. */
  className?: string;
}

/** A filter choice in a table's toolbar; the empty value lets every row pass. */
export function FilterSelect({ label, value, options, onChange, className }: FilterSelectProps) {
  const { t } = useTranslation();
  const allLabel = `${t("common.all")} ${label}`;
  return (
    <select
      className={clsx("input w-auto shrink-0", className)}
      aria-label={label}
      value={value}
      onChange={(event) => onChange(event.target.value)}
    >
      <option value="">{allLabel}</option>
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
}
