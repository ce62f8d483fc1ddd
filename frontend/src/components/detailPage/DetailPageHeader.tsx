import { ArrowLeft, Pencil, Trash2 } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { PageHeader } from "../PageHeader";

export interface DetailPageHeaderProps {
  /** The record's name, which also names its edit button among the page's other "Edit"s. */
  title: string;
  subtitle?: ReactNode;
  onEdit: () => void;
  onDelete: () => void;
}

/** A record's title with back (one step back in the history), edit and delete. */
export function DetailPageHeader({ title, subtitle, onEdit, onDelete }: DetailPageHeaderProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  return (
    <PageHeader
      title={title}
      subtitle={subtitle}
      actions={
        <>
          <button type="button" className="btn-secondary" onClick={() => navigate(-1)}>
            <ArrowLeft className="h-4 w-4" />
            {t("common.back")}
          </button>
          <button
            type="button"
            className="btn-secondary"
            aria-label={t("assistive.edit_named", { name: title })}
            onClick={onEdit}
          >
            <Pencil className="h-4 w-4" />
            {t("common.edit")}
          </button>
          <button type="button" className="btn-danger" onClick={onDelete}>
            <Trash2 className="h-4 w-4" />
            {t("common.delete")}
          </button>
        </>
      }
    />
  );
}

/** The parts of a subtitle that are present, joined by " · ". */
export function joinSubtitle(parts: (string | null | undefined)[]): string | undefined {
  const present = parts.filter((part): part is string => typeof part === "string" && part !== "");
  return present.length > 0 ? present.join(" · ") : undefined;
}
