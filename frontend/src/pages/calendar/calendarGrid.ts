import { addDays, consecutiveDays, mondayOnOrBefore } from "../../lib/days";
import { dateLocale } from "../../lib/format";

export type CalendarMode = "month" | "week";

const MONTH_GRID_DAYS = 42;
const WEEK_DAYS = 7;

/** Six weeks of days from the Monday on or before the first of the anchor's month. */
export function monthGridDays(anchor: Date): Date[] {
  const first = new Date(anchor.getFullYear(), anchor.getMonth(), 1);
  return consecutiveDays(mondayOnOrBefore(first), MONTH_GRID_DAYS);
}

/** The seven days from the Monday on or before the anchor. */
export function weekGridDays(anchor: Date): Date[] {
  return consecutiveDays(mondayOnOrBefore(anchor), WEEK_DAYS);
}

const daysInMonth = (year: number, month: number) => new Date(year, month + 1, 0).getDate();

/**
 * The anchor one period back (-1) or forward (+1): a calendar month, keeping the day of the month
 * where the target month has it and taking its last day otherwise (31 January gives 29 February
 * 2024, never 2 March); or seven days.
 */
export function shiftAnchor(anchor: Date, mode: CalendarMode, step: 1 | -1): Date {
  if (mode === "week") return addDays(anchor, step * WEEK_DAYS);
  const year = anchor.getFullYear();
  const month = anchor.getMonth() + step;
  const day = Math.min(anchor.getDate(), daysInMonth(year, month));
  return new Date(year, month, day);
}

/** "mars 2024" for a month; "11 mars – 17 mars 2024" for a week (Mar 11 – Mar 17, 2024). */
export function periodLabel(anchor: Date, mode: CalendarMode, language: string): string {
  const locale = dateLocale(language);
  if (mode === "month") return anchor.toLocaleDateString(locale, { month: "long", year: "numeric" });
  const [monday] = weekGridDays(anchor);
  const sunday = addDays(monday, WEEK_DAYS - 1);
  const first = monday.toLocaleDateString(locale, { month: "short", day: "numeric" });
  const last = sunday.toLocaleDateString(locale, { month: "short", day: "numeric", year: "numeric" });
  return `${first} – ${last}`;
}

/** The days in weeks of seven, the rows of a calendar's table. */
export function weeksOf(days: Date[]): Date[][] {
  const weeks: Date[][] = [];
  for (let start = 0; start < days.length; start += WEEK_DAYS) weeks.push(days.slice(start, start + WEEK_DAYS));
  return weeks;
}

/** "lundi" (Monday): the full weekday name of a day, which a column header of days is read as. */
export function weekdayName(date: Date, language: string): string {
  return date.toLocaleDateString(dateLocale(language), { weekday: "long" });
}
