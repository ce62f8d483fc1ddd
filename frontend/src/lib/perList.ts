/**
 * A derivation of a list made once per version of that list. The query layer
 * hands out a new array for each new version of a list and the same array
 * until then, so the array itself keys the result: a form or a page opened
 * again on the same list reuses what the last one built.
 */
export function perList<L extends object, R>(derive: (list: L) => R): (list: L) => R {
  const made = new WeakMap<L, R>();
  return (list) => {
    if (made.has(list)) return made.get(list) as R;
    const result = derive(list);
    made.set(list, result);
    return result;
  };
}
