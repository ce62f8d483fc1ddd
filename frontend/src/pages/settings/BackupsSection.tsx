import { DatabaseBackup, RefreshCw, RotateCcw } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import type { BackupInfo } from "../../api/types";
import { formatFileSize } from "../../lib/format";
import type { SettingsCommands } from "../../queries/settings";
import { quietly } from "./quietly";
import { BACKUP_KEEP_KEY, BACKUP_KEEP_MAX, BACKUP_KEEP_MIN } from "./settingsValues";

export interface BackupsSectionProps {
  commands: SettingsCommands;
  notify: (text: string) => void;
  backupKeep: string;
  onBackupKeepChange: (text: string) => void;
}

export function BackupsSection({ commands, notify, backupKeep, onBackupKeepChange }: BackupsSectionProps) {
  const { t } = useTranslation();
  const id = useId();
  const [backups, setBackups] = useState<BackupInfo[]>([]);
  const [listShown, setListShown] = useState(false);

  // Reached only through the form's submit, after the engine's own check of the field: a count
  // the field does not offer (0, 600, 2.5, nothing) gets the engine's prompt and is not saved.
  // What passes is a whole number from 1 to 500, stored in decimal digits: the field also takes
  // "1e2" or "100.0", which the back end, reading digits only, would not read as 100.
  const saveKeep = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    quietly(async () => {
      await commands.setSetting(BACKUP_KEEP_KEY, String(Number(backupKeep)));
      notify(t("settings.ok_saved"));
    })();
  };

  const runNow = quietly(async () => {
    const path = await commands.runBackupNow();
    notify(t("settings.backup_done", { path }));
    if (listShown) setBackups(await commands.listBackups());
  });

  const toggleList = quietly(async () => {
    if (listShown) {
      setListShown(false);
      return;
    }
    setBackups(await commands.listBackups());
    setListShown(true);
  });

  const restore = (backup: BackupInfo) =>
    quietly(async () => {
      // The engine's own OK/Cancel box: it blocks the page until answered.
      if (!window.confirm(t("settings.backup_restore_confirm", { name: backup.name }))) return;
      await commands.restoreFromBackup(backup.path);
      notify(t("settings.backup_restored"));
    })();

  return (
    <div>
      <h3 className="mb-2 text-sm font-semibold text-slate-900">{t("settings.backup_section")}</h3>
      <label className="label" htmlFor={id}>
        {t("settings.backup_keep")}
      </label>
      <form onSubmit={saveKeep}>
        <input
          id={id}
          type="number"
          min={BACKUP_KEEP_MIN}
          max={BACKUP_KEEP_MAX}
          step={1}
          required
          className="input max-w-[120px]"
          value={backupKeep}
          onChange={(event) => onBackupKeepChange(event.target.value)}
        />
        <div className="mt-3 flex flex-wrap gap-2">
          <button
            type="submit"
            className="btn-primary"
            aria-label={t("assistive.save_named", { name: t("settings.backup_section") })}
          >
            {t("common.save")}
          </button>
          <button type="button" className="btn-secondary" onClick={runNow}>
            <DatabaseBackup className="h-4 w-4" aria-hidden />
            {t("settings.run_backup_now")}
          </button>
          <button type="button" className="btn-secondary" onClick={toggleList}>
            <RefreshCw className="h-4 w-4" aria-hidden />
            {listShown ? t("settings.backup_list_hide") : t("settings.backup_list_load")}
          </button>
        </div>
      </form>
      {listShown ? (
        <div className="mt-4">
          <h4 className="mb-2 text-sm font-medium text-slate-700">{t("settings.backup_list_title")}</h4>
          {backups.length === 0 ? (
            <p className="text-sm text-slate-500">{t("common.empty")}</p>
          ) : (
            <ul className="divide-y divide-slate-100 rounded-md border border-slate-200" aria-label={t("settings.backup_list_title")}>
              {backups.map((backup) => (
                <li key={backup.path} className="flex items-center justify-between gap-3 px-3 py-2">
                  <div className="min-w-0">
                    <p className="truncate text-sm font-bold text-slate-900">{backup.name}</p>
                    <p className="text-xs text-slate-500">
                      {backup.modified} — {formatFileSize(backup.sizeBytes)}
                    </p>
                  </div>
                  <button
                    type="button"
                    className="btn-secondary shrink-0"
                    aria-label={t("assistive.restore_named", { name: backup.name })}
                    onClick={() => restore(backup)}
                  >
                    <RotateCcw className="h-4 w-4" aria-hidden />
                    {t("settings.backup_restore")}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      ) : null}
    </div>
  );
}
