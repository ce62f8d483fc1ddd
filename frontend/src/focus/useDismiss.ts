import { useEffect, useRef, type RefObject } from "react";

/**
 * Closes a popup (a search's hits, a choice's list, a tag field's suggestions) when a press lands
 * outside `root` or the focus leaves it, while `active`. A focus that falls to the page names no
 * next element; it is looked at once the fall is over: the window losing the focus keeps it on
 * the control, which leaves the popup open, and a control drawn anew inside takes it back.
 */
export function useDismiss(root: RefObject<HTMLElement | null>, close: () => void, active = true) {
  // The owner's latest close, without registering the listeners again on each render.
  const closeRef = useRef(close);
  closeRef.current = close;

  useEffect(() => {
    if (!active) return;
    const inside = (node: unknown) => node instanceof Node && root.current?.contains(node) === true;
    const onPress = (event: MouseEvent) => {
      if (root.current && !inside(event.target)) closeRef.current();
    };
    const onFocusOut = (event: FocusEvent) => {
      if (!inside(event.target) || inside(event.relatedTarget)) return;
      if (event.relatedTarget !== null) return closeRef.current();
      setTimeout(() => {
        if (!inside(document.activeElement)) closeRef.current();
      }, 0);
    };
    document.addEventListener("mousedown", onPress);
    document.addEventListener("focusout", onFocusOut);
    return () => {
      document.removeEventListener("mousedown", onPress);
      document.removeEventListener("focusout", onFocusOut);
    };
  }, [root, active]);
}
