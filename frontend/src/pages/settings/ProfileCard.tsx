import { User } from "lucide-react";
import { useId } from "react";
import { useTranslation } from "react-i18next";
import { EMPTY_MARK } from "../../lib/format";
import { useCurrentUser } from "../../queries/currentUser";
import { SettingsCard } from "./SettingsCard";

/** The user who stands as the initiator of every action, read-only. */
export function ProfileCard() {
  const { t } = useTranslation();
  const profile = useCurrentUser().data;
  const fields = [
    { label: t("settings.user_first_name"), value: profile?.firstName },
    { label: t("settings.user_last_name"), value: profile?.lastName },
    { label: t("settings.user_email"), value: profile?.email },
  ];
  return (
    <SettingsCard title={t("settings.user_section")} icon={User} wide>
      <p className="mb-3 text-sm text-slate-500">{t("settings.user_hint")}</p>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-3">
        {fields.map((field) => (
          <ReadOnlyField key={field.label} label={field.label} value={field.value || EMPTY_MARK} />
        ))}
      </div>
    </SettingsCard>
  );
}

function ReadOnlyField({ label, value }: { label: string; value: string }) {
  const id = useId();
  return (
    <div>
      <label className="label" htmlFor={id}>
        {label}
      </label>
      <input id={id} className="input bg-slate-50 text-slate-700" value={value} readOnly />
    </div>
  );
}
