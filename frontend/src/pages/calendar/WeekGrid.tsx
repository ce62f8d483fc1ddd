import { useTranslation } from "react-i18next";
import { toDateKey, weekdayShortNames } from "../../lib/days";
import { CalendarDays } from "./CalendarDayCell";
import { weekGridDays } from "./calendarGrid";
import type { CalendarGridProps } from "./MonthGrid";

/** The seven days of the anchor's week, Monday first, every title shown. */
export function WeekGrid({ anchor, byDate, today }: CalendarGridProps) {
  const { i18n } = useTranslation();
  const names = weekdayShortNames(i18n.language ?? "");
  const days = weekGridDays(anchor);
  return (
    <div className="grid grid-cols-7 gap-1">
      {days.map((date, index) => (
        <div key={`name-${toDateKey(date)}`} className="text-center text-xs font-medium text-slate-500">
          {names[index]} <span className="text-slate-400">{date.getDate()}</span>
        </div>
      ))}
      <CalendarDays days={days} byDate={byDate} today={today} compact={false} />
    </div>
  );
}
