import { Upload } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { openDialog } from "../../api/facilities";
import type { LinkedInImportResult } from "../../api/types";
import type { SettingsCommands } from "../../queries/settings";
import { LinkedInIcon } from "./LinkedInIcon";
import { quietly } from "./quietly";
import { SettingsCard } from "./SettingsCard";

export interface LinkedInCardProps {
  commands: SettingsCommands;
  notify: (text: string) => void;
}

const COUNT_LINES = [
  ["settings.linkedin_total", "total"],
  ["settings.linkedin_created", "created"],
  ["settings.linkedin_updated", "updated"],
  ["settings.linkedin_skipped", "skipped"],
  ["settings.linkedin_companies_created", "companiesCreated"],
] as const;

export function LinkedInCard({ commands, notify }: LinkedInCardProps) {
  const { t } = useTranslation();
  const [result, setResult] = useState<LinkedInImportResult | null>(null);

  const importFile = quietly(async () => {
    const path = await openDialog({ multiple: false, filters: [{ name: "CSV", extensions: ["csv"] }] });
    if (typeof path !== "string") return;
    setResult(await commands.importLinkedInCsv(path));
    notify(t("settings.linkedin_import_done"));
  });

  return (
    <SettingsCard title={t("settings.linkedin_section")} icon={LinkedInIcon} wide>
      <p className="mb-3 text-sm text-slate-500">{t("settings.linkedin_hint")}</p>
      <button type="button" className="btn-secondary" onClick={importFile}>
        <Upload className="h-4 w-4" aria-hidden />
        {t("settings.linkedin_import")}
      </button>
      {result ? (
        <div className="mt-3 rounded-md border border-green-200 bg-green-50 px-4 py-3 text-sm text-green-800">
          <p className="font-bold">{t("settings.linkedin_import_done")}</p>
          <ul className="mt-1 list-disc pl-5">
            {COUNT_LINES.map(([key, member]) => (
              <li key={key}>{t(key, { n: result[member] })}</li>
            ))}
          </ul>
        </div>
      ) : null}
    </SettingsCard>
  );
}
