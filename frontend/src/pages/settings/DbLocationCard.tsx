import { Database, FolderOpen } from "lucide-react";
import { useId, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { PathCode, SettingsCard } from "./SettingsCard";

export interface DbLocationCardProps {
  dbPath: string | null;
  customDbPath: string;
  restartNotice: boolean;
  onChange: (path: string) => void;
  onChooseFolder: () => void;
  onSave: () => void;
  /** The backups sub-section, under a separating line. */
  children?: ReactNode;
}

export function DbLocationCard(props: DbLocationCardProps) {
  const { t } = useTranslation();
  const id = useId();
  return (
    <SettingsCard title={t("settings.db_location_section")} icon={Database} wide>
      <p className="mb-3 text-sm text-slate-600">
        {t("settings.db_path")}: <PathCode path={props.dbPath} />
      </p>
      <label className="label" htmlFor={id}>
        {t("settings.custom_db_path")}
      </label>
      <div className="flex gap-2">
        <input
          id={id}
          type="text"
          className="input"
          placeholder={t("settings.custom_db_path_hint")}
          value={props.customDbPath}
          onChange={(event) => props.onChange(event.target.value)}
        />
        <button type="button" className="btn-secondary shrink-0" onClick={props.onChooseFolder}>
          <FolderOpen className="h-4 w-4" aria-hidden />
          {t("settings.choose_folder")}
        </button>
      </div>
      <p className="mt-1 text-xs text-slate-500">{t("settings.custom_db_path_hint")}</p>
      {props.restartNotice ? (
        <p className="mt-2 text-sm text-amber-600">⚠ {t("settings.restart_required")}</p>
      ) : null}
      <div className="mt-3">
        <button
          type="button"
          className="btn-primary"
          aria-label={t("assistive.save_named", { name: t("settings.db_location_section") })}
          onClick={props.onSave}
        >
          {t("common.save")}
        </button>
      </div>
      <hr className="my-4 border-slate-200" />
      {props.children}
    </SettingsCard>
  );
}
