import { useId, type ReactNode } from "react";

export interface FormFieldProps {
  /** The label's text, e.g. "First name *". */
  label: string;
  /** Shown after the label in small grey text, between parentheses. */
  hint?: string;
  /** The control, given the id its label points at. */
  children: (id: string) => ReactNode;
}

/** One labelled control of a record form. */
export function FormField({ label, hint, children }: FormFieldProps) {
  const id = useId();
  return (
    <div>
      <label className="label" htmlFor={id}>
        {label}
        {hint ? <span className="text-xs font-normal text-slate-400"> ({hint})</span> : null}
      </label>
      {children(id)}
    </div>
  );
}
