import { useLayoutEffect, useRef, useState } from "react";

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
  // The list last drawn and how to focus in it, for the press and the effect below: kept once the
  // list is drawn, never while it renders.
  const drawn = useRef({ ids, focusItem, fallback });
  useLayoutEffect(() => {
    drawn.current = { ids, focusItem, fallback };
  });
  useLayoutEffect(() => {
    const pending = removed.current;
    if (pending === null || ids.includes(pending.id)) return;
    removed.current = null;
    if (ids.length === 0) drawn.current.fallback();
    else drawn.current.focusItem(Math.min(pending.place, ids.length - 1));
  }, [ids]);
  const [removalFocus] = useState<RemovalFocus>(() => ({
    removing: (id) => {
      const place = drawn.current.ids.indexOf(id);
      removed.current = place < 0 ? null : { id, place };
    },
    forget: () => {
      removed.current = null;
    },
  }));
  return removalFocus;
}
