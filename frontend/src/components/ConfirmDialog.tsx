import { useId, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { INITIAL_FOCUS, Modal } from "./Modal";

export interface ConfirmDialogProps {
  open: boolean;
  title?: ReactNode;
  message?: ReactNode;
  onCancel: () => void;
  onConfirm: () => void;
  danger?: boolean;
}

/** A yes/no question. Confirming does not close it: the owner does once its work is done. */
export function ConfirmDialog({ open, title, message, onCancel, onConfirm, danger }: ConfirmDialogProps) {
  const { t } = useTranslation();
  const messageId = useId();
  return (
    <Modal
      open={open}
      size="sm"
      title={title ?? t("common.confirm")}
      onClose={onCancel}
      describedBy={messageId}
      footer={
        <>
          <button type="button" className="btn-secondary" onClick={onCancel}>
            {t("common.cancel")}
          </button>
          <button
            type="button"
            className={danger ? "btn-danger" : "btn-primary"}
            onClick={onConfirm}
            {...INITIAL_FOCUS}
          >
            {t("common.confirm")}
          </button>
        </>
      }
    >
      <p id={messageId} className="text-sm text-slate-700">
        {message ?? t("common.confirm_delete")}
      </p>
    </Modal>
  );
}
