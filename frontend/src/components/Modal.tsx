import { X } from "lucide-react";
import {
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  type MouseEvent,
  type ReactNode,
  type RefObject,
  type SyntheticEvent,
} from "react";
import { useTranslation } from "react-i18next";
import clsx from "clsx";
import { CLOSE_MODAL_EVENT } from "../lib/events";

export type ModalSize = "sm" | "md" | "lg";

export interface ModalProps {
  open: boolean;
  title: ReactNode;
  onClose: () => void;
  children?: ReactNode;
  footer?: ReactNode;
  size?: ModalSize;
  dismissable?: boolean;
  /** The id of the element that describes the dialog to assistive technology (a question's text). */
  describedBy?: string;
}

const SIZE_CLASSES: Record<string, string> = {
  sm: "max-w-md",
  md: "max-w-xl",
  lg: "max-w-3xl",
};

/** Marks the element a dialog focuses when it opens, ahead of its first field. */
export const INITIAL_FOCUS = { "data-initial-focus": "" } as const;

const FIRST_FIELD = "input:not([type=hidden]):not([disabled]), select:not([disabled]), textarea:not([disabled]), [contenteditable=true]";

/** What takes the focus when a dialog opens: the marked element, else the body's first field. */
function initialFocusIn(dialog: HTMLElement): HTMLElement | null {
  return dialog.querySelector<HTMLElement>("[data-initial-focus]") ?? dialog.querySelector<HTMLElement>(FIRST_FIELD);
}

/**
 * Opens the native dialog as a modal one while mounted: the engine puts it in the top layer
 * (above every scrollbar and stacking context of the page) and makes the page behind it inert,
 * so the keyboard stays inside. The element focused before it opened gets the focus back.
 */
export function useModalDialog(dialogRef: RefObject<HTMLDialogElement | null>) {
  useLayoutEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (typeof dialog.showModal === "function") {
      if (!dialog.open) dialog.showModal();
    } else {
      // A document without modal dialogs (the unit tests' one) shows it in place.
      dialog.setAttribute("open", "");
    }
    initialFocusIn(dialog)?.focus();
    return () => {
      if (dialog.open && typeof dialog.close === "function") dialog.close();
      if (opener?.isConnected) opener.focus();
    };
  }, [dialogRef]);
}

/** The one dialog frame. It never closes itself: it reports every wish to close through `onClose`. */
export function Modal({
  open,
  title,
  onClose,
  children,
  footer,
  size = "md",
  dismissable = true,
  describedBy,
}: ModalProps) {
  useEffect(() => {
    if (!open || !dismissable) return;
    const onCloseEvent = () => onClose();
    document.addEventListener(CLOSE_MODAL_EVENT, onCloseEvent);
    return () => document.removeEventListener(CLOSE_MODAL_EVENT, onCloseEvent);
  }, [open, dismissable, onClose]);

  if (!open) return null;
  return (
    <OpenModal
      title={title}
      onClose={onClose}
      footer={footer}
      size={size}
      dismissable={dismissable}
      describedBy={describedBy}
    >
      {children}
    </OpenModal>
  );
}

type OpenModalProps = Omit<ModalProps, "open" | "size" | "dismissable"> & { size: string; dismissable: boolean };

function OpenModal({ title, onClose, children, footer, size, dismissable, describedBy }: OpenModalProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const dialogRef = useRef<HTMLDialogElement>(null);
  useModalDialog(dialogRef);

  const onOverlayClick = (event: MouseEvent<HTMLDialogElement>) => {
    // The dialog element is the dark overlay: only a click on it, never one inside the panel.
    if (dismissable && event.target === event.currentTarget) onClose();
  };
  // Escape already reaches every open dialog through the close event; the engine's own
  // closing would hide a dialog its owner still holds open.
  const keepOpen = (event: SyntheticEvent) => event.preventDefault();

  return (
    <dialog
      ref={dialogRef}
      role="dialog"
      aria-labelledby={titleId}
      aria-describedby={describedBy}
      // The engine makes a modal dialog a Tab stop of its own after its last control: Tab goes
      // round its controls only.
      tabIndex={-1}
      className="fixed inset-0 z-50 m-0 hidden h-full max-h-none w-full max-w-none items-center justify-center border-0 bg-black/40 p-4 text-inherit open:flex backdrop:bg-transparent"
      onClick={onOverlayClick}
      onCancel={keepOpen}
    >
      <div className={clsx("w-full rounded-lg bg-white shadow-xl", SIZE_CLASSES[size] ?? SIZE_CLASSES.md)}>
        <div className="flex items-center justify-between border-b border-slate-200 px-5 py-3">
          <h3 id={titleId} className="text-base font-semibold">
            {title}
          </h3>
          {dismissable ? (
            <button
              type="button"
              className="rounded p-1 text-slate-500 hover:bg-slate-100"
              aria-label={t("common.close")}
              onClick={onClose}
            >
              <X className="h-4 w-4" />
            </button>
          ) : null}
        </div>
        <div className="max-h-[70vh] overflow-y-auto px-5 py-4">{children}</div>
        {footer ? (
          <div className="flex justify-end gap-2 border-t border-slate-200 px-5 py-3">{footer}</div>
        ) : null}
      </div>
    </dialog>
  );
}
