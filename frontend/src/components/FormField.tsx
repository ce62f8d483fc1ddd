import { useId, type ReactNode } from "react";

export interface FormFieldProps {
  /** The label's text, e.g. "First name *". */
  label: string;
  /** Shown after the label in small grey text, between parentheses. */
  hint?: string;
  /** The control, given the id its label points at and the label's own id. */
  children: (id: string, labelId: string) => ReactNode;
}

/** One labelled control of a record form. */
export function FormField({ label, hint, children }: FormFieldProps) {
  const id = useId();
  const labelId = `${id}-label`;
  return (
    <div>
      <label id={labelId} className="label" htmlFor={id}>
        {label}
        {hint ? <span className="text-xs font-normal text-slate-400"> ({hint})</span> : null}
      </label>
      {children(id, labelId)}
    </div>
  );
}
