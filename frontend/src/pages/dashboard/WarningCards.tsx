import clsx from "clsx";
import { useTranslation } from "react-i18next";

interface WarningCardProps {
  label: string;
  value: number;
  tone: "red" | "amber";
}

const TONES = {
  red: { border: "border-l-red-400", label: "text-red-500" },
  amber: { border: "border-l-amber-400", label: "text-amber-600" },
};

function WarningCard({ label, value, tone }: WarningCardProps) {
  return (
    <div className={clsx("card border-l-4", TONES[tone].border)}>
      <p className={clsx("text-sm uppercase", TONES[tone].label)}>{label}</p>
      <p className="mt-1 text-2xl font-bold text-slate-900">{value}</p>
    </div>
  );
}

export interface WarningCardsProps {
  overdueCount: number | null;
  staleContactsCount: number | null;
}

/** The overdue and stale-contacts warnings; a count given as null is a card switched off. */
export function WarningCards({ overdueCount, staleContactsCount }: WarningCardsProps) {
  const { t } = useTranslation();
  const showOverdue = overdueCount !== null && overdueCount > 0;
  const showStale = staleContactsCount !== null && staleContactsCount > 0;
  if (!showOverdue && !showStale) return null;
  return (
    <section className="grid grid-cols-1 gap-4 md:grid-cols-2">
      {showOverdue ? (
        <WarningCard label={t("dashboard.overdue_actions_count")} value={overdueCount} tone="red" />
      ) : null}
      {showStale ? (
        <WarningCard label={t("dashboard.stale_contacts")} value={staleContactsCount} tone="amber" />
      ) : null}
    </section>
  );
}
