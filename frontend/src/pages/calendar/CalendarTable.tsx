import type { ReactNode } from "react";
import { toDateKey } from "../../lib/days";
import type { Action } from "../../api/types";
import { CalendarDays } from "./CalendarDayCell";
import { weeksOf } from "./calendarGrid";

export interface CalendarColumn {
  /** What the header shows ("Lun", "Lun 13"). */
  shown: ReactNode;
  /** What it is read as ("lundi", "lundi 13 mars 2024"). */
  name: string;
}

export interface CalendarTableProps {
  /** The period shown, which names the table. */
  label: string;
  columns: CalendarColumn[];
  /** The days, Monday first, in whole weeks. */
  days: Date[];
  byDate: Map<string, Action[]>;
  today: string;
  compact: boolean;
  isOtherMonth?: (date: Date) => boolean;
}

/**
 * The days of a calendar as a table whose columns are the weekdays: a screen reader tells a
 * day's weekday from its column's header as a link in it takes the focus, and can walk the
 * weeks by its table keys. A table, not a grid: the keys a grid promises (the arrows from day to
 * day) are not the page's, whose links Tab goes through. Each week is a grid row of its own, so
 * the rows keep their role (an element that only passes its children to the layout loses it).
 */
export function CalendarTable({ label, columns, days, byDate, today, compact, isOtherMonth }: CalendarTableProps) {
  return (
    <div role="table" aria-label={label} className="flex flex-col gap-1">
      <div role="row" className="grid grid-cols-7 gap-1">
        {columns.map((column) => (
          <div
            key={column.name}
            role="columnheader"
            aria-label={column.name}
            className="text-center text-xs font-medium text-slate-500"
          >
            {column.shown}
          </div>
        ))}
      </div>
      {weeksOf(days).map((week) => (
        <div key={toDateKey(week[0])} role="row" className="grid grid-cols-7 gap-1">
          <CalendarDays days={week} byDate={byDate} today={today} compact={compact} isOtherMonth={isOtherMonth} />
        </div>
      ))}
    </div>
  );
}
