/** The value of a choice: "" stands for none. */
export const choiceValue = (value: string | number | null): string => (value === null ? "" : String(value));

/** A chosen value back from a choice: the empty entry is none. */
export const nullableChoice = (value: string): string | null => (value === "" ? null : value);

/** A chosen number back from a choice or number field: the empty entry is none. */
export const nullableNumber = (value: string): number | null => (value === "" ? null : Number(value));

/** An optional text as sent: left empty, it is none. */
export const emptyToNull = (value: string | null): string | null => (value === "" ? null : value);
