import clsx from "clsx";
import { useId } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import type { Action } from "../../api/types";
import { toDateKey } from "../../lib/days";
import { formatFullDate } from "../../lib/format";
import { paths } from "../../routes/paths";
import { titleClasses } from "./statusColors";

const COMPACT_TITLES = 2;
const FULL_TITLES = 99;

export interface CalendarDayCellProps {
  date: Date;
  actions: Action[];
  isToday: boolean;
  isOtherMonth: boolean;
  compact: boolean;
  /** The interface language, in which the day's full date is written. */
  language: string;
}

/**
 * One day: its number and the titles of its actions, each linking to the action. Each link is
 * also described by the day's full date, written once per day that holds links, hidden: a screen
 * reader reads it after the title, whether or not it announces the table cell around the link.
 */
export function CalendarDayCell({ date, actions, isToday, isOtherMonth, compact, language }: CalendarDayCellProps) {
  const dateId = useId();
  const shown = actions.slice(0, compact ? COMPACT_TITLES : FULL_TITLES);
  const hidden = compact ? actions.length - shown.length : 0;
  return (
    <div
      role="cell"
      data-day={toDateKey(date)}
      aria-current={isToday ? "date" : undefined}
      className={clsx(
        "min-h-[80px] overflow-hidden rounded border p-1",
        isToday ? "border-lumevrin-400 bg-lumevrin-50/60" : "border-slate-200 bg-white",
        // A faded day shows at full strength while a link in it has the focus: the fade would
        // take the focus ring with it.
        isOtherMonth && "opacity-40 focus-within:opacity-100",
      )}
    >
      <span
        className={clsx(
          "inline-flex h-6 w-6 items-center justify-center rounded-full text-xs",
          isToday ? "bg-lumevrin-600 text-white" : "text-slate-500",
        )}
      >
        {date.getDate()}
      </span>
      {shown.length > 0 ? (
        <span id={dateId} hidden>
          {formatFullDate(date, language)}
        </span>
      ) : null}
      {shown.map((action) => (
        <Link
          key={action.id}
          to={paths.action(action.id)}
          title={action.title}
          aria-describedby={dateId}
          className={clsx("block truncate rounded px-1 text-xs", titleClasses(action.status))}
        >
          {action.title}
        </Link>
      ))}
      {hidden > 0 ? <p className="px-1 text-xs text-slate-500">+{hidden}</p> : null}
    </div>
  );
}

export interface CalendarDaysProps {
  days: Date[];
  byDate: Map<string, Action[]>;
  /** Today's day key. */
  today: string;
  compact: boolean;
  /** Whether a day lies outside the month shown, to fade it. */
  isOtherMonth?: (date: Date) => boolean;
}

/** The day cells of a week of a calendar's table, each with the actions of its day. */
export function CalendarDays({ days, byDate, today, compact, isOtherMonth = () => false }: CalendarDaysProps) {
  const { i18n } = useTranslation();
  const language = i18n.language ?? "";
  return days.map((date) => {
    const key = toDateKey(date);
    return (
      <CalendarDayCell
        key={key}
        date={date}
        actions={byDate.get(key) ?? []}
        isToday={key === today}
        isOtherMonth={isOtherMonth(date)}
        compact={compact}
        language={language}
      />
    );
  });
}
