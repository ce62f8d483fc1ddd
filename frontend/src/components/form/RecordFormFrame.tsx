import type { FormEvent, ReactNode } from "react";
import { useTranslation } from "react-i18next";

export interface RecordFormFrameProps {
  onSubmit: () => void;
  onCancel: () => void;
  submitting: boolean;
  children: ReactNode;
}

/** A record form's fields above its cancel and save buttons; save stays disabled while the record is being sent. */
export function RecordFormFrame({ onSubmit, onCancel, submitting, children }: RecordFormFrameProps) {
  const { t } = useTranslation();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form className="space-y-4" onSubmit={submit}>
      {children}
      <div className="flex justify-end gap-2">
        <button type="button" className="btn-secondary" onClick={onCancel}>
          {t("common.cancel")}
        </button>
        <button type="submit" className="btn-primary" disabled={submitting}>
          {t("common.save")}
        </button>
      </div>
    </form>
  );
}
