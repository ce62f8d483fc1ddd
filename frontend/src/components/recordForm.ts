import type { ComponentType } from "react";

/** The properties every record form takes: the record being edited (none for a new one) and the form's exits. */
export interface RecordFormProps<R, Input> {
  initial?: R;
  onSubmit: (input: Input) => void | Promise<void>;
  onCancel: () => void;
  submitting: boolean;
}

export type RecordFormComponent<R, Input> = ComponentType<RecordFormProps<R, Input>>;
