import { useTranslation } from "react-i18next";
import { SettingsCard } from "./SettingsCard";
import { SHOW_OVERDUE_KEY, SHOW_STALE_CONTACTS_KEY, type DashboardCardKey } from "./settingsValues";

export interface DashboardPrefsCardProps {
  showOverdue: boolean;
  showStaleContacts: boolean;
  onToggle: (key: DashboardCardKey, shown: boolean) => void;
}

/** Which warning cards the dashboard shows; each box is written as soon as it flips. */
export function DashboardPrefsCard({ showOverdue, showStaleContacts, onToggle }: DashboardPrefsCardProps) {
  const { t } = useTranslation();
  const boxes = [
    { key: SHOW_OVERDUE_KEY, label: t("settings.show_overdue_actions_card"), checked: showOverdue },
    { key: SHOW_STALE_CONTACTS_KEY, label: t("settings.show_stale_contacts_card"), checked: showStaleContacts },
  ] as const;
  return (
    <SettingsCard title={t("settings.dashboard_prefs_section")} wide>
      <div className="space-y-2">
        {boxes.map((box) => (
          <label key={box.key} className="flex items-center gap-2 text-sm text-slate-700">
            <input
              type="checkbox"
              className="h-4 w-4 rounded border-slate-300 text-lumevrin-600"
              checked={box.checked}
              onChange={(event) => onToggle(box.key, event.target.checked)}
            />
            {box.label}
          </label>
        ))}
      </div>
    </SettingsCard>
  );
}
