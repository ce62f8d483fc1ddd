import clsx from "clsx";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import type { Action } from "../../api/types";
import { consecutiveDays, groupByDayBetween, mondayIndex, toDateKey, weekdayShortNames } from "../../lib/days";
import { useActions } from "../../queries";
import { paths } from "../../routes/paths";
import { useAfterFirstPaint } from "./useAfterFirstPaint";
import { EMPTY_LIST } from "../../lib/emptyList";

const STRIP_DAYS = 14;
const LINKS_PER_DAY = 3;
const isOpen = (action: Action) => action.status !== "done";

/** The next fourteen days from today, two rows of seven, with the open actions of each day. */
export function MiniCalendar() {
  const { t, i18n } = useTranslation();
  // The whole action list is only for this strip: asked for once the figures
  // of the page are on screen, so that its reply does not hold them back.
  const actionsQuery = useActions({ enabled: useAfterFirstPaint() });
  const [days] = useState(() => consecutiveDays(new Date(), STRIP_DAYS));
  const openByDay = useMemo(
    () => groupByDayBetween(actionsQuery.data ?? EMPTY_LIST, days[0], days[STRIP_DAYS - 1], { keep: isOpen }),
    [actionsQuery.data, days],
  );
  const todayKey = toDateKey(new Date());
  // The strip is French only for exactly "fr" (the calendar page takes any "fr…" code).
  const names = weekdayShortNames(i18n.language === "fr" ? "fr" : "en");

  return (
    <div>
      <h2 className="mb-2 text-sm font-semibold uppercase text-lumevrin-500">{t("dashboard.mini_calendar")}</h2>
      <div className="grid grid-cols-7 gap-1">
        {days.slice(0, 7).map((day) => (
          <div key={`name-${toDateKey(day)}`} className="text-center text-xs text-lumevrin-400">
            {names[mondayIndex(day)]}
          </div>
        ))}
        {days.map((day) => {
          const key = toDateKey(day);
          return (
            <StripDay
              key={key}
              day={day}
              actions={openByDay.get(key) ?? EMPTY_LIST}
              isToday={key === todayKey}
            />
          );
        })}
      </div>
    </div>
  );
}

function StripDay({ day, actions, isToday }: { day: Date; actions: Action[]; isToday: boolean }) {
  const isWeekend = mondayIndex(day) >= 5;
  return (
    <div
      data-day={toDateKey(day)}
      aria-current={isToday ? "date" : undefined}
      className={clsx(
        "min-h-[80px] rounded border p-1",
        isToday
          ? "border-lumevrin-400 bg-lumevrin-50"
          : isWeekend
            ? "border-lumevrin-100 bg-lumevrin-50/40"
            : "border-lumevrin-200 bg-white",
      )}
    >
      <span
        className={clsx(
          "inline-flex h-5 w-5 items-center justify-center rounded-full text-xs",
          isToday ? "bg-lumevrin-600 text-white" : "text-lumevrin-700",
        )}
      >
        {day.getDate()}
      </span>
      {actions.slice(0, LINKS_PER_DAY).map((action) => (
        <Link
          key={action.id}
          to={paths.action(action.id)}
          title={action.title}
          className={clsx(
            "mt-0.5 block truncate rounded px-1 text-[10px] font-medium",
            action.status === "in progress"
              ? "bg-lumevrin-200 text-lumevrin-900 hover:bg-lumevrin-300"
              : "bg-lumevrin-100 text-lumevrin-800 hover:bg-lumevrin-200",
          )}
        >
          {action.title}
        </Link>
      ))}
      {actions.length > LINKS_PER_DAY ? (
        <p className="text-[10px] text-lumevrin-400">+{actions.length - LINKS_PER_DAY}</p>
      ) : null}
    </div>
  );
}
