import { useCallback, useState } from "react";

export const VIEW_MODE_KEY = "actions.viewMode";

export type ActionsViewMode = "list" | "kanban";

function storedMode(): string {
  try {
    return window.localStorage.getItem(VIEW_MODE_KEY) ?? "list";
  } catch {
    return "list";
  }
}

/**
 * The actions page's view, kept across restarts. The stored text is kept as
 * read: anything but "list" shows the board.
 */
export function useActionsViewMode() {
  const [mode, setMode] = useState(storedMode);
  const choose = useCallback((next: ActionsViewMode) => {
    setMode(next);
    try {
      window.localStorage.setItem(VIEW_MODE_KEY, next);
    } catch {
      // Storage refused: the choice lasts for this visit.
    }
  }, []);
  return { mode, choose };
}
