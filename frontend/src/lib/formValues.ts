/** The value of a choice: "" stands for none. */
export const choiceValue = (value: string | number | null): string => (value === null ? "" : String(value));

/** A chosen value back from a choice: the empty entry is none. */
export const nullableChoice = (value: string): string | null => (value === "" ? null : value);

/** A chosen number back from a choice or number field: the empty entry is none. */
export const nullableNumber = (value: string): number | null => (value === "" ? null : Number(value));

/** An optional text as sent: left empty, it is none. */
export const emptyToNull = (value: string | null): string | null => (value === "" ? null : value);

/**
 * A stored record's form values: every member of the empty form, taken from
 * the record; one the record leaves absent or null keeps the empty form's
 * value (an absent optional text is edited as ""). Other members of the
 * record (its id, its timestamps) are not taken.
 */
export function formValuesOf<V extends object>(empty: V, record: { [K in keyof V]?: V[K] | null }): V {
  const values = { ...empty };
  for (const member of Object.keys(empty) as (keyof V)[]) values[member] = record[member] ?? empty[member];
  return values;
}

/** The form's values as sent: each named optional text left empty becomes null; the others go as they are. */
export function withEmptyAsNull<V extends object, K extends keyof V>(
  values: V,
  members: readonly K[],
): Omit<V, K> & { [P in K]: string | null } {
  const sent: Record<keyof V, unknown> = { ...values };
  for (const member of members) sent[member] = emptyToNull(values[member] as string | null);
  return sent as Omit<V, K> & { [P in K]: string | null };
}
