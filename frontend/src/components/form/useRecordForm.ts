import { useState, type Dispatch, type SetStateAction } from "react";
import { choiceValue, nullableChoice, nullableNumber } from "../../lib/formValues";
import type { RecordFormProps } from "../recordForm";

/** The members of V whose values are of type T. */
type MembersOf<V, T> = { [K in keyof V]-?: V[K] extends T ? K : never }[keyof V];

type ChangeEvent = { target: { value: string } };

interface Bound {
  value: string;
  onChange: (event: ChangeEvent) => void;
}

/** A kind's form values: where a new record starts, how a stored one fills them, what they send. */
export interface RecordFormModel<R, V, Input> {
  empty: V | (() => V);
  valuesOf: (record: R) => V;
  inputOf: (values: V) => Input;
}

export interface RecordFormState<V> {
  values: V;
  set: <K extends keyof V>(member: K, value: V[K]) => void;
  setValues: Dispatch<SetStateAction<V>>;
  /** Hands the input made of the values to the form's caller. */
  submit: () => void;
  /** The value and change handler of a text control: an absent text shows as "", a typed one is kept as typed. */
  text: (member: MembersOf<V, string | null>) => Bound;
  /** The same for a choice of an id or text: the empty entry is null. */
  choice: (member: MembersOf<V, string | null>) => Bound;
  /** The same for a choice or field of a number: the empty entry is null. */
  numberChoice: (member: MembersOf<V, number | null>) => Bound;
}

/**
 * The values a record form edits, from the record being edited (`initial`)
 * or the empty form, and what it hands to `onSubmit` on save.
 */
export function useRecordForm<R, V, Input>(
  model: RecordFormModel<R, V, Input>,
  { initial, onSubmit }: Pick<RecordFormProps<R, Input>, "initial" | "onSubmit">,
): RecordFormState<V> {
  const { empty, valuesOf, inputOf } = model;
  const [values, setValues] = useState<V>(() => (initial ? valuesOf(initial) : typeof empty === "function" ? (empty as () => V)() : empty));

  const set = <K extends keyof V>(member: K, value: V[K]) =>
    setValues((previous) => ({ ...previous, [member]: value }));
  const bind = <K extends keyof V>(member: K, shown: string, read: (text: string) => unknown): Bound => ({
    value: shown,
    onChange: (event) => set(member, read(event.target.value) as V[K]),
  });

  return {
    values,
    set,
    setValues,
    submit: () => void onSubmit(inputOf(values)),
    text: (member) => bind(member, (values[member] as string | null) ?? "", (text) => text),
    choice: (member) => bind(member, choiceValue(values[member] as string | null), nullableChoice),
    numberChoice: (member) => bind(member, choiceValue(values[member] as number | null), nullableNumber),
  };
}
