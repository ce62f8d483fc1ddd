import { useTranslation } from "react-i18next";
import { setLanguage } from "../../i18n";
import { SettingsCard } from "./SettingsCard";

/** The language buttons carry fixed texts, the same in both languages. */
const LANGUAGES = [
  { code: "fr", label: "Français" },
  { code: "en", label: "English" },
] as const;

export function LanguageCard() {
  const { t, i18n } = useTranslation();
  return (
    <SettingsCard title={t("settings.language")}>
      <div className="flex gap-2">
        {LANGUAGES.map(({ code, label }) => (
          <button
            key={code}
            type="button"
            className={i18n.language === code ? "btn-primary" : "btn-secondary"}
            onClick={() => void setLanguage(code)}
          >
            {label}
          </button>
        ))}
      </div>
    </SettingsCard>
  );
}
