import { useEffect, useRef, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { useModalDialog } from "../components/Modal";
import { CLOSE_MODAL_EVENT } from "../lib/events";
import { GlobalSearch } from "./GlobalSearch";

/**
 * The search box brought above an open dialog, where Ctrl+K finds it: a modal dialog makes the
 * page behind it inert, the sidebar's box with it, so the box is shown again in a dialog of its
 * own, stacked above, at the sidebar box's place. The dialog below stays open and gets the
 * focus back when this one goes: on a click beside the box, on Escape (which closes every
 * dialog, as anywhere) and once a hit is chosen.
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

  return (
    <dialog
      ref={dialogRef}
      aria-label={t("common.search")}
      className="fixed inset-0 m-0 h-full max-h-none w-full max-w-none border-0 bg-transparent p-0 backdrop:bg-transparent"
      onClick={(event) => event.target === event.currentTarget && onClose()}
      onCancel={(event) => event.preventDefault()}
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
