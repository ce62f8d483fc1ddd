import { useTranslation } from "react-i18next";
import type { Action } from "../../api/types";
import { weekdayShortNames } from "../../lib/days";
import { monthGridDays, periodLabel, weekdayName } from "./calendarGrid";
import { CalendarTable } from "./CalendarTable";

export interface CalendarGridProps {
  anchor: Date;
  byDate: Map<string, Action[]>;
  today: string;
}

/** Six weeks around the anchor's month, other months' days faded. */
export function MonthGrid({ anchor, byDate, today }: CalendarGridProps) {
  const { i18n } = useTranslation();
  const language = i18n.language ?? "";
  const month = anchor.getMonth();
  const days = monthGridDays(anchor);
  const shortNames = weekdayShortNames(language);
  return (
    <CalendarTable
      label={periodLabel(anchor, "month", language)}
      columns={shortNames.map((shown, index) => ({ shown, name: weekdayName(days[index], language) }))}
      days={days}
      byDate={byDate}
      today={today}
      compact
      isOtherMonth={(date) => date.getMonth() !== month}
    />
  );
}
