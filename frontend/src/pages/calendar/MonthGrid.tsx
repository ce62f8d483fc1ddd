import { useTranslation } from "react-i18next";
import type { Action } from "../../api/types";
import { toDateKey, weekdayShortNames } from "../../lib/days";
import { CalendarDayCell } from "./CalendarDayCell";
import { monthGridDays } from "./calendarGrid";

export interface CalendarGridProps {
  anchor: Date;
  byDate: Map<string, Action[]>;
  today: string;
}

/** Six weeks around the anchor's month, other months' days faded. */
export function MonthGrid({ anchor, byDate, today }: CalendarGridProps) {
  const { i18n } = useTranslation();
  const month = anchor.getMonth();
  return (
    <div className="grid grid-cols-7 gap-1">
      {weekdayShortNames(i18n.language ?? "").map((name) => (
        <div key={name} className="text-center text-xs font-medium text-slate-500">
          {name}
        </div>
      ))}
      {monthGridDays(anchor).map((date) => {
        const key = toDateKey(date);
        return (
          <CalendarDayCell
            key={key}
            date={date}
            actions={byDate.get(key) ?? []}
            isToday={key === today}
            isOtherMonth={date.getMonth() !== month}
            compact
          />
        );
      })}
    </div>
  );
}
