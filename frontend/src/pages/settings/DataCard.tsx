import { RefreshCw, Upload } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { openDialog, saveDialog } from "../../api/facilities";
import type { SettingsCommands } from "../../queries/settings";
import { quietly } from "./quietly";
import { SettingsCard } from "./SettingsCard";

export const JSON_DUMP_FILE_NAME = "lumevrin-dump.json";
const JSON_FILTERS = [{ name: "JSON", extensions: ["json"] }];

export interface DataCardProps {
  commands: SettingsCommands;
  notify: (text: string) => void;
}

/** The whole data set as one JSON document, out and back in (merged or replacing). */
export function DataCard({ commands, notify }: DataCardProps) {
  const { t } = useTranslation();
  const [replace, setReplace] = useState(false);

  const exportAll = quietly(async () => {
    const path = await saveDialog({ defaultPath: JSON_DUMP_FILE_NAME, filters: JSON_FILTERS });
    if (path === null) return;
    await commands.exportJson(path);
    notify(t("settings.ok_saved"));
  });

  const importAll = quietly(async () => {
    const path = await openDialog({ multiple: false, filters: JSON_FILTERS });
    if (typeof path !== "string") return;
    await commands.importJson(path, replace);
    notify(t("settings.import_done"));
  });

  return (
    <SettingsCard title={t("settings.data_section")} wide>
      <div className="flex flex-wrap items-center gap-3">
        <button type="button" className="btn-secondary" onClick={exportAll}>
          <RefreshCw className="h-4 w-4" aria-hidden />
          {t("common.export_json")}
        </button>
        <label className="flex items-center gap-2 text-sm text-slate-700">
          <input
            type="checkbox"
            className="h-4 w-4 rounded border-slate-300 text-lumevrin-600"
            checked={replace}
            onChange={(event) => setReplace(event.target.checked)}
          />
          {t("settings.import_replace")}
        </label>
        <button type="button" className="btn-primary" onClick={importAll}>
          <Upload className="h-4 w-4" aria-hidden />
          {t("common.import_json")}
        </button>
      </div>
    </SettingsCard>
  );
}
