import { useTranslation } from "react-i18next";
import { PageHeader } from "../../components/PageHeader";
import { setLanguage } from "../../i18n";

/** The language buttons carry fixed texts, the same in both languages. */
const LANGUAGES = [
  { code: "fr", label: "Français" },
  { code: "en", label: "English" },
] as const;

/** Until the rest of the page is built: its title and the language card. */
export function SettingsPage() {
  const { t, i18n } = useTranslation();
  return (
    <div>
      <PageHeader title={t("settings.title")} />
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <section className="card">
          <h2 className="mb-3 font-semibold text-slate-900">{t("settings.language")}</h2>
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
        </section>
      </div>
    </div>
  );
}
