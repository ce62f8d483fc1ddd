/**
 * Window-layer facilities reached by the page, over the same IPC route as
 * the program's commands. The window layer implements exactly these shapes:
 *
 *   "plugin:dialog|open"   { options: { multiple?: boolean, directory?: boolean,
 *                                       filters?: { name: string, extensions: string[] }[],
 *                                       defaultPath?: string, title?: string } }
 *                          → string (chosen path) | string[] (when multiple) | null (cancelled)
 *   "plugin:dialog|save"   { options: { defaultPath?: string,
 *                                       filters?: { name: string, extensions: string[] }[],
 *                                       title?: string } }
 *                          → string (chosen path) | null (cancelled)
 *   "plugin:app|version"   {} → string (the application's version, e.g. "1.2.1")
 *   "plugin:opener|open_url" { url: string } → null
 *
 * Extensions are written without dots. The restore question of the settings
 * page uses the engine's own confirmation box (window.confirm), which the
 * layer shows natively; the page never calls a message dialog.
 */
import { invoke } from "./ipc";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  filters?: DialogFilter[];
  defaultPath?: string;
  title?: string;
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
  title?: string;
}

/** The native open dialog: the chosen path, several when `multiple`, or null when cancelled. */
export function openDialog(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", { options: Object.freeze({ ...options }) });
}

/** The native save dialog: the chosen path, or null when cancelled. */
export function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options: Object.freeze({ ...options }) });
}

/** The running application's version text. */
export function appVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}

/** Has the system open a web or mail address with its default application. */
export function openUrl(url: string): Promise<null> {
  return invoke<null>("plugin:opener|open_url", { url });
}

const OPENER_SCHEMES = new Set(["http:", "https:", "mailto:"]);

/**
 * Sends clicks on web and mail links that ask for a new window
 * (target "_blank", or Ctrl/Shift held) to the system's default application
 * instead of navigating the one window away from the program. Returns the
 * function that removes the listener.
 */
export function installExternalLinkHandler(target: Document = document): () => void {
  const onClick = (event: MouseEvent) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = (event.target as Element | null)?.closest?.("a");
    if (!anchor || !anchor.href) return;
    let url: URL;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (!OPENER_SCHEMES.has(url.protocol)) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    event.preventDefault();
    void openUrl(anchor.href).catch(() => {});
  };
  target.addEventListener("click", onClick);
  return () => target.removeEventListener("click", onClick);
}
