/**
 * Local calendar days, as the dashboard's strip and the calendar lay actions out: the key of a
 * day, the day an action belongs to, weekdays counted from Monday and steps of whole days.
 */

const twoDigits = (n: number) => String(n).padStart(2, "0");

/** The local date of a moment as YYYY-MM-DD. */
export function toDateKey(date: Date): string {
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

// A date followed by a time of day: a text the date parser reads as one moment.
const DATE_TIME = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}/;

/**
 * The day a stored date text belongs to. Date-times are stored in UTC, so their first ten
 * characters name the UTC date: an action at 00:30 in Paris would land on the day before, an
 * evening in New York on the day after. A date-time therefore goes on its local date; a
 * date-only text (which the parser would read as UTC midnight) and anything unreadable go on
 * the date written in them.
 */
export function dayKeyOf(stored: string): string {
  if (DATE_TIME.test(stored)) {
    const moment = new Date(stored);
    if (!Number.isNaN(moment.getTime())) return toDateKey(moment);
  }
  return stored.slice(0, 10);
}

/** Items grouped by the day of their scheduled date, each day keeping the items' order. */
export function groupByDay<T extends { scheduledDate: string }>(items: readonly T[]): Map<string, T[]> {
  const byDay = new Map<string, T[]>();
  for (const item of items) {
    const key = dayKeyOf(item.scheduledDate);
    const day = byDay.get(key);
    if (day) day.push(item);
    else byDay.set(key, [item]);
  }
  return byDay;
}

// How far a written date can lie from its local day: the text's own offset moves it up to a day
// from UTC, the local zone up to a day more.
const WRITTEN_DAY_DRIFT = 2;

/** The positions of the items in their list, by the month written in their date (YYYY-MM). */
export type WrittenMonths = Map<string, number[]>;

/** Files the items by written month: built once per list version, for `groupByDayBetween`. */
export function writtenMonths(items: readonly { scheduledDate: string }[]): WrittenMonths {
  const months: WrittenMonths = new Map();
  items.forEach((item, position) => {
    const month = item.scheduledDate.slice(0, 7);
    const positions = months.get(month);
    if (positions) positions.push(position);
    else months.set(month, [position]);
  });
  return months;
}

// The items of the written months from `low` to `high` (YYYY-MM-DD), in the list's order.
function itemsOfMonths<T>(items: readonly T[], months: WrittenMonths, low: string, high: string): T[] {
  const positions: number[] = [];
  const [year, month] = low.split("-").map(Number);
  for (let step = 0; ; step++) {
    const key = toDateKey(new Date(year, month - 1 + step, 1)).slice(0, 7);
    if (key > high.slice(0, 7)) break;
    positions.push(...(months.get(key) ?? []));
  }
  return positions.sort((a, b) => a - b).map((position) => items[position]);
}

/**
 * `groupByDay` of the items `keep` admits that can fall on the local days from `first` to
 * `last`. Items whose written date lies further outside than a date-time can drift are left out
 * by comparing texts, before any is read as a date; with the list's `months`, only the items of
 * the months around the days are looked at. A calendar shows a few weeks of a list that spans
 * years: a move to the next month then costs what the month holds.
 */
export function groupByDayBetween<T extends { scheduledDate: string }>(
  items: readonly T[],
  first: Date,
  last: Date,
  { keep = () => true, months }: { keep?: (item: T) => boolean; months?: WrittenMonths } = {},
): Map<string, T[]> {
  const low = toDateKey(addDays(first, -WRITTEN_DAY_DRIFT));
  const high = toDateKey(addDays(last, WRITTEN_DAY_DRIFT));
  const candidates = months ? itemsOfMonths(items, months, low, high) : items;
  // The whole texts are compared, with no piece cut from each (a list of 90,000 made as many
  // strings): a text whose first ten characters are at least `low` is itself at least `low`, and
  // one whose first ten are at most `high` sorts before `high` followed by the highest character.
  const beyondHigh = high + "\uffff";
  return groupByDay(
    candidates.filter((item) => {
      const written = item.scheduledDate;
      return written >= low && written < beyondHigh && keep(item);
    }),
  );
}

/** The local weekday counted from Monday: Monday 0 … Sunday 6. */
export function mondayIndex(date: Date): number {
  return (date.getDay() + 6) % 7;
}

/**
 * Local midnight `days` calendar days after `date`. Built from the calendar fields rather than
 * by adding milliseconds, so a change of daylight-saving time never skips or repeats a day.
 */
export function addDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

/** Local midnight of the Monday on or before `date`. */
export function mondayOnOrBefore(date: Date): Date {
  return addDays(date, -mondayIndex(date));
}

/** `count` consecutive local days from the day of `first`. */
export function consecutiveDays(first: Date, count: number): Date[] {
  return Array.from({ length: count }, (_, index) => addDays(first, index));
}

const WEEKDAY_SHORT_NAMES = {
  fr: ["Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"],
  en: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"],
} as const;

/** Short weekday names, Monday first: French for a French interface, English otherwise. */
export function weekdayShortNames(language: string): readonly string[] {
  return language.startsWith("fr") ? WEEKDAY_SHORT_NAMES.fr : WEEKDAY_SHORT_NAMES.en;
}
