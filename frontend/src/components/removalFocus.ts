import { useLayoutEffect, useRef } from "react";

export interface RemovalFocus {
  /** Notes that the item `id` is being removed by a control of its own, which goes with it. */
  removing: (id: string) => void;
  /** Forgets the removal (it failed and the item stays). */
  forget: () => void;
}

/**
 * The focus after an item of a list (a chip, a file) is removed by its own button: once the item
 * is gone from `ids`, the item now at its place (the next one) takes it, else the new last one
 * (the one before), else `fallback` (the list's field or its add button). The focus would
 * otherwise fall to the page. `focusItem(place)` focuses the item drawn at a place.
 */
export function useRemovalFocus(
  ids: readonly string[],
  focusItem: (place: number) => void,
  fallback: () => void,
): RemovalFocus {
  const removed = useRef<{ id: string; place: number } | null>(null);
  const focusers = useRef({ focusItem, fallback });
  focusers.current = { focusItem, fallback };
  useLayoutEffect(() => {
    const pending = removed.current;
    if (pending === null || ids.includes(pending.id)) return;
    removed.current = null;
    if (ids.length === 0) focusers.current.fallback();
    else focusers.current.focusItem(Math.min(pending.place, ids.length - 1));
  }, [ids]);
  const idsNow = useRef(ids);
  idsNow.current = ids;
  return useRef<RemovalFocus>({
    removing: (id) => {
      const place = idsNow.current.indexOf(id);
      removed.current = place < 0 ? null : { id, place };
    },
    forget: () => {
      removed.current = null;
    },
  }).current;
}
