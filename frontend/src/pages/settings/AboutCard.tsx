import clsx from "clsx";
import { Info, RefreshCw } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import type { UpdateStatus } from "../../api/types";
import { KeptFocusButton } from "../../components/KeptFocusButton";
import type { SettingsCommands } from "../../queries/settings";
import { SettingsCard } from "./SettingsCard";
import { UNKNOWN_YET } from "./settingsValues";

/** The maker's details: proper names and addresses, the same in both languages. */
export const ABOUT = {
  madeBy: "Lumevrin",
  contact: "contact@lumevrin.com",
  license: "Proprietary",
} as const;

export interface AboutCardProps {
  commands: Pick<SettingsCommands, "checkForUpdate">;
  version: string | null;
}

export function AboutCard({ commands, version }: AboutCardProps) {
  const { t } = useTranslation();
  const pairs = [
    [t("settings.about_version"), version ?? UNKNOWN_YET],
    [t("settings.about_made_by"), ABOUT.madeBy],
    [t("settings.about_contact"), ABOUT.contact],
    [t("settings.about_license"), ABOUT.license],
  ];
  return (
    <SettingsCard title={t("settings.about_section")} icon={Info} wide>
      <dl className="grid grid-cols-2 gap-3 md:grid-cols-4">
        {pairs.map(([label, value]) => (
          <div key={label}>
            <dt className="text-xs text-slate-500">{label}</dt>
            <dd className="text-sm font-medium text-slate-900">{value}</dd>
          </div>
        ))}
      </dl>
      <UpdateCheck commands={commands} />
    </SettingsCard>
  );
}

/**
 * A check whose outcome shows here only: the update banner keeps following
 * the status the shell read when the window opened.
 */
function UpdateCheck({ commands }: Pick<AboutCardProps, "commands">) {
  const { t } = useTranslation();
  const [checking, setChecking] = useState(false);
  const [result, setResult] = useState<UpdateStatus | null>(null);

  const check = async () => {
    setChecking(true);
    try {
      setResult(await commands.checkForUpdate());
    } catch {
      // The previous outcome stays on show.
    } finally {
      setChecking(false);
    }
  };

  return (
    <div className="mt-4 flex flex-wrap items-center gap-3">
      <KeptFocusButton className="btn-secondary" onClick={() => void check()} unavailable={checking}>
        <RefreshCw className={clsx("h-4 w-4", checking && "animate-spin")} aria-hidden />
        {checking ? t("updater.checking") : t("updater.check_now")}
      </KeptFocusButton>
      {/* Always there, so that each outcome is read out as it comes. */}
      <span role="status" className="text-sm text-slate-600">
        {result && !checking ? updateCheckText(t, result) : null}
      </span>
    </div>
  );
}

function updateCheckText(t: (key: string, options?: Record<string, unknown>) => string, status: UpdateStatus) {
  switch (status.status) {
    case "available":
      return t("updater.available", { version: status.version });
    case "up_to_date":
      return t("updater.up_to_date");
    default:
      return t("updater.error", { message: status.message });
  }
}
