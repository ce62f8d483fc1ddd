import { useEffect } from "react";
import { dispatchCloseModal } from "../lib/events";
import { useCreateShortcut } from "../components/createShortcut";

function isEditable(element: Element | null): boolean {
  if (!element) return false;
  if (element.tagName === "INPUT" || element.tagName === "TEXTAREA" || element.tagName === "SELECT") {
    return true;
  }
  return (element as HTMLElement).isContentEditable === true || element.closest('[contenteditable="true"], [contenteditable=""]') !== null;
}

/**
 * Ctrl/Cmd+K calls `focusSearch`, wherever the focus is; Ctrl/Cmd+N starts
 * creating on the list page shown (not while typing), Escape asks open dialogs
 * and the search dropdown to close. Shifted letters have upper-case keys and
 * match neither.
 */
export function useGlobalShortcuts(focusSearch: () => void): void {
  const { triggerCreate } = useCreateShortcut();
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const withModifier = event.ctrlKey || event.metaKey;
      if (withModifier && event.key === "k") {
        event.preventDefault();
        focusSearch();
      } else if (withModifier && event.key === "n") {
        if (isEditable(document.activeElement)) return;
        event.preventDefault();
        triggerCreate();
      } else if (event.key === "Escape") {
        dispatchCloseModal();
      }
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, [focusSearch, triggerCreate]);
}
