import type { fr } from "./fr";

type Shape<T> = { [K in keyof T]: T[K] extends string ? string : Shape<T[K]> };

/** The shape of the French dictionary: every other language must match it key for key. */
export type Dictionary = Shape<typeof fr>;

/** The dotted keys of a dictionary, in the order of its tree. */
export function flattenKeys(tree: object, prefix = ""): string[] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === "string"
      ? [prefix + name]
      : flattenKeys(value as object, `${prefix}${name}.`),
  );
}
