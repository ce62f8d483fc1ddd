import { Bell } from "lucide-react";
import { useId } from "react";
import { useTranslation } from "react-i18next";
import { SettingsCard } from "./SettingsCard";

export interface ReminderCardProps {
  leadTime: string;
  onChange: (text: string) => void;
  onSave: () => void;
}

export function ReminderCard({ leadTime, onChange, onSave }: ReminderCardProps) {
  const { t } = useTranslation();
  const id = useId();
  return (
    <SettingsCard title={t("settings.reminder_section")} icon={Bell} wide>
      <label className="label" htmlFor={id}>
        {t("settings.reminder_lead_time")}
      </label>
      <div className="flex items-center gap-2">
        <input
          id={id}
          type="number"
          min={1}
          max={720}
          className="input max-w-[120px]"
          value={leadTime}
          onChange={(event) => onChange(event.target.value)}
        />
        <span className="text-sm text-slate-600">{t("settings.reminder_lead_time_unit")}</span>
      </div>
      <p className="mt-1 text-xs text-slate-500">{t("settings.reminder_lead_time_hint")}</p>
      <div className="mt-3 flex justify-end">
        <button
          type="button"
          className="btn-primary"
          aria-label={t("assistive.save_named", { name: t("settings.reminder_section") })}
          onClick={onSave}
        >
          {t("common.save")}
        </button>
      </div>
    </SettingsCard>
  );
}
