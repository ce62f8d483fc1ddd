import { Download, Plus } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { PageHeader } from "../PageHeader";

export interface ListPageHeaderProps {
  title: ReactNode;
  onExport: () => void;
  onAdd: () => void;
  /** Controls shown before the export button (the actions page's view switch). */
  leading?: ReactNode;
}

/** The title of a list page with its export and add buttons. */
export function ListPageHeader({ title, onExport, onAdd, leading }: ListPageHeaderProps) {
  const { t } = useTranslation();
  return (
    <PageHeader
      title={title}
      actions={
        <>
          {leading}
          <button type="button" className="btn-secondary" onClick={onExport}>
            <Download className="h-4 w-4" />
            {t("common.export_csv")}
          </button>
          <button type="button" className="btn-primary" onClick={onAdd}>
            <Plus className="h-4 w-4" />
            {t("common.add")}
          </button>
        </>
      }
    />
  );
}
