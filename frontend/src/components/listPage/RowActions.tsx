import { Pencil, Trash2 } from "lucide-react";
import { useTranslation } from "react-i18next";

export interface RowActionsProps {
  onEdit: () => void;
  onDelete: () => void;
}

/** The edit and delete buttons at the end of a table row. */
export function RowActions({ onEdit, onDelete }: RowActionsProps) {
  const { t } = useTranslation();
  return (
    <div className="inline-flex gap-1">
      <button type="button" className="btn-secondary" aria-label={t("common.edit")} title={t("common.edit")} onClick={onEdit}>
        <Pencil className="h-4 w-4" />
      </button>
      <button type="button" className="btn-danger" aria-label={t("common.delete")} title={t("common.delete")} onClick={onDelete}>
        <Trash2 className="h-4 w-4" />
      </button>
    </div>
  );
}
