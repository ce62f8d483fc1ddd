import { X } from "lucide-react";
import { useEffect, useId, type MouseEvent, type ReactNode } from "react";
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
}

const SIZE_CLASSES: Record<string, string> = {
  sm: "max-w-md",
  md: "max-w-xl",
  lg: "max-w-3xl",
};

/** The one dialog frame. It never closes itself: it reports every wish to close through `onClose`. */
export function Modal({
  open,
  title,
  onClose,
  children,
  footer,
  size = "md",
  dismissable = true,
}: ModalProps) {
  const { t } = useTranslation();
  const titleId = useId();

  useEffect(() => {
    if (!open || !dismissable) return;
    const onCloseEvent = () => onClose();
    document.addEventListener(CLOSE_MODAL_EVENT, onCloseEvent);
    return () => document.removeEventListener(CLOSE_MODAL_EVENT, onCloseEvent);
  }, [open, dismissable, onClose]);

  if (!open) return null;

  const onOverlayClick = (event: MouseEvent<HTMLDivElement>) => {
    // Only a click on the dark overlay itself, never one inside the panel.
    if (dismissable && event.target === event.currentTarget) onClose();
  };

  return (
    <div
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/40 p-4"
      onClick={onOverlayClick}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className={clsx("w-full rounded-lg bg-white shadow-xl", SIZE_CLASSES[size] ?? SIZE_CLASSES.md)}
      >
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
    </div>
  );
}
