import { createContext, useContext, useEffect, useMemo, useRef, type ReactNode } from "react";
import { useLocation } from "react-router";

export interface CreateShortcut {
  registerCreate: (prefix: string, callback: () => void) => void;
  unregisterCreate: (prefix: string) => void;
  triggerCreate: () => void;
}

const noop = () => {};

export const CreateShortcutContext = createContext<CreateShortcut>({
  registerCreate: noop,
  unregisterCreate: noop,
  triggerCreate: noop,
});

/** Holds the path-prefix → create-callback registry; changes never cause a redraw. */
export function CreateShortcutProvider({ children }: { children: ReactNode }) {
  const registry = useRef(new Map<string, () => void>());
  const value = useMemo<CreateShortcut>(
    () => ({
      registerCreate: (prefix, callback) => {
        registry.current.set(prefix, callback);
      },
      unregisterCreate: (prefix) => {
        registry.current.delete(prefix);
      },
      triggerCreate: () => {
        const path = window.location.pathname;
        for (const [prefix, callback] of registry.current) {
          if (path.startsWith(prefix)) {
            callback();
            return;
          }
        }
      },
    }),
    [],
  );
  return <CreateShortcutContext.Provider value={value}>{children}</CreateShortcutContext.Provider>;
}

export function useCreateShortcut(): CreateShortcut {
  return useContext(CreateShortcutContext);
}

/**
 * For list pages: the create shortcut calls `callback` while the page is
 * shown, under "/" + the first segment of the current path.
 */
export function useRegisterCreate(callback: () => void): void {
  const { registerCreate, unregisterCreate } = useCreateShortcut();
  const prefix = "/" + (useLocation().pathname.split("/")[1] ?? "");
  // The registry calls the page's latest callback, so a callback that reads
  // page state never acts on a stale copy of it.
  const latest = useRef(callback);
  latest.current = callback;
  useEffect(() => {
    registerCreate(prefix, () => latest.current());
    return () => unregisterCreate(prefix);
  }, [prefix, registerCreate, unregisterCreate]);
}
