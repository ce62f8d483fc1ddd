import clsx from "clsx";
import { useMemo, type InputHTMLAttributes, type ReactNode, type SelectHTMLAttributes, type TextareaHTMLAttributes } from "react";
import { EMPTY_MARK } from "../../lib/format";
import { FormField } from "../FormField";

interface Labelled {
  label: string;
  hint?: string;
}

/** A labelled input of a record form; a text input unless another type is given. */
export function InputField({ label, hint, ...input }: Labelled & InputHTMLAttributes<HTMLInputElement>) {
  return <FormField label={label} hint={hint}>{(id) => <input id={id} className="input" type="text" {...input} />}</FormField>;
}

/** A labelled text area of a record form; `className` adds to the input's look (its height). */
export function TextAreaField({ label, hint, className, ...area }: Labelled & TextareaHTMLAttributes<HTMLTextAreaElement>) {
  return (
    <FormField label={label} hint={hint}>
      {(id) => <textarea id={id} className={clsx("input", className)} {...area} />}
    </FormField>
  );
}

export interface ChoiceOption {
  value: string | number;
  label: ReactNode;
}

/**
 * A labelled choice of a record form; with `none`, its first entry "—" stands
 * for no value. Its entries are made once per options list, so a choice of
 * every person is not compared entry by entry at each keystroke elsewhere in
 * the form: pass an options list that stays the same between renders.
 */
export function ChoiceField({
  label,
  hint,
  options,
  none = false,
  ...select
}: Labelled & { options: readonly ChoiceOption[]; none?: boolean } & SelectHTMLAttributes<HTMLSelectElement>) {
  const entries = useMemo(
    () =>
      options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      )),
    [options],
  );
  return (
    <FormField label={label} hint={hint}>
      {(id) => (
        <select id={id} className="input" {...select}>
          {none ? <option value="">{EMPTY_MARK}</option> : null}
          {entries}
        </select>
      )}
    </FormField>
  );
}

/** A part of a record form under a label that names no single control (a multi-select, an editor). */
export function FormGroup({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <span className="label">{label}</span>
      {children}
    </div>
  );
}

const ROW_LAYOUT = { 2: "grid grid-cols-2 gap-3", 3: "grid grid-cols-3 gap-3" } as const;

/** Fields side by side on one row of a record form. */
export function FormRow({ columns = 2, children }: { columns?: keyof typeof ROW_LAYOUT; children: ReactNode }) {
  return <div className={ROW_LAYOUT[columns]}>{children}</div>;
}
