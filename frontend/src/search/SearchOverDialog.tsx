import { useEffect, useRef, type KeyboardEvent, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { useModalDialog } from "../components/Modal";
import { CLOSE_MODAL_EVENT } from "../lib/events";
import { GlobalSearch } from "./GlobalSearch";

/**
 * The search box brought above an open dialog, where Ctrl+K finds it: a modal dialog makes the
 * page behind it inert, the sidebar's box with it, so the box is shown again in a dialog of its
 * own, stacked above, at the sidebar box's place. This one goes and the dialog below keeps its
 * values and gets the focus back, on the field it was on, after a click beside the box, Shift+Tab
 * from the box, Tab past the last hit, or a chosen hit. Escape closes every dialog, as anywhere:
 * this one and the dialog below together.
 */
export function SearchOverDialog({
  anchor,
  input,
  onClose,
}: {
  /** The sidebar's search box, whose place the box takes. */
  anchor: RefObject<HTMLElement | null>;
  input: RefObject<HTMLInputElement>;
  onClose: () => void;
}) {
  const { t } = useTranslation();
  const dialogRef = useRef<HTMLDialogElement>(null);
  const place = anchor.current?.getBoundingClientRect();

  // Opened as every dialog is: its first field (the search box) takes the focus, and the focus
  // goes back to the dialog below when it closes.
  useModalDialog(dialogRef);

  useEffect(() => {
    document.addEventListener(CLOSE_MODAL_EVENT, onClose);
    return () => document.removeEventListener(CLOSE_MODAL_EVENT, onClose);
  }, [onClose]);

  // The box and its hits are a stop on the way through the form below, not a loop of their own:
  // Tab leaves at either end.
  const leaveAtEnds = (event: KeyboardEvent<HTMLDialogElement>) => {
    if (event.key !== "Tab") return;
    const stops = [...event.currentTarget.querySelectorAll<HTMLElement>("input, button")];
    if (event.target !== (event.shiftKey ? stops[0] : stops[stops.length - 1])) return;
    event.preventDefault();
    onClose();
  };

  return (
    <dialog
      ref={dialogRef}
      aria-label={t("common.search")}
      className="fixed inset-0 m-0 h-full max-h-none w-full max-w-none border-0 bg-transparent p-0 backdrop:bg-transparent"
      onClick={(event) => event.target === event.currentTarget && onClose()}
      onCancel={(event) => event.preventDefault()}
      onKeyDown={leaveAtEnds}
    >
      <div
        className="fixed bg-white"
        style={{ left: place?.left ?? 0, top: place?.top ?? 0, width: place?.width ?? 240 }}
      >
        <GlobalSearch ref={input} onChosen={onClose} />
      </div>
    </dialog>
  );
}
