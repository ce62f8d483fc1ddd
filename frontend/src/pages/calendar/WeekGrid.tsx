import { useTranslation } from "react-i18next";
import { weekdayShortNames } from "../../lib/days";
import { formatFullDate } from "../../lib/format";
import { periodLabel, weekGridDays } from "./calendarGrid";
import { CalendarTable } from "./CalendarTable";
import type { CalendarGridProps } from "./MonthGrid";

/** The seven days of the anchor's week, Monday first, every title shown. */
export function WeekGrid({ anchor, byDate, today }: CalendarGridProps) {
  const { i18n } = useTranslation();
  const language = i18n.language ?? "";
  const names = weekdayShortNames(language);
  const days = weekGridDays(anchor);
  return (
    <CalendarTable
      label={periodLabel(anchor, "week", language)}
      columns={days.map((date, index) => ({
        shown: (
          <>
            {names[index]} <span className="text-slate-400">{date.getDate()}</span>
          </>
        ),
        name: formatFullDate(date, language),
      }))}
      days={days}
      byDate={byDate}
      today={today}
      compact={false}
    />
  );
}
