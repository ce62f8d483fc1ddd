import { useState } from "react";
import { MultiSelect, type MultiSelectOption } from "../components/MultiSelect";

/** A `MultiSelect` headed "Destinataires" that holds its own value, as a form would. */
export function Picker({
  options,
  onChange,
  initial = [],
}: {
  options: MultiSelectOption[];
  onChange: (ids: string[]) => void;
  initial?: string[];
}) {
  const [value, setValue] = useState<string[]>(initial);
  return (
    <>
      <span id="recipients">Destinataires</span>
      <MultiSelect
        options={options}
        value={value}
        placeholder="Filtrer"
        labelledBy="recipients"
        onChange={(ids) => {
          onChange(ids);
          setValue(ids);
        }}
      />
    </>
  );
}
