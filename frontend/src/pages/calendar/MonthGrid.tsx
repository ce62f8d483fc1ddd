import { useTranslation } from "react-i18next";
import type { Action } from "../../api/types";
import { weekdayShortNames } from "../../lib/days";
import { CalendarDays } from "./CalendarDayCell";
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
      <CalendarDays
        days={monthGridDays(anchor)}
        byDate={byDate}
        today={today}
        compact
        isOtherMonth={(date) => date.getMonth() !== month}
      />
    </div>
  );
}
