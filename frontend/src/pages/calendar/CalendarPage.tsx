import clsx from "clsx";
import { CalendarDays, ChevronLeft, ChevronRight, LayoutGrid } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { PageHeader } from "../../components";
import { groupByDayBetween, toDateKey, writtenMonths } from "../../lib/days";
import { useActions } from "../../queries";
import { monthGridDays, periodLabel, shiftAnchor, weekGridDays, type CalendarMode } from "./calendarGrid";
import { LEGEND } from "./statusColors";
import { MonthGrid } from "./MonthGrid";
import { WeekGrid } from "./WeekGrid";
import { EMPTY_LIST } from "../../lib/emptyList";

const MODES: { mode: CalendarMode; Icon: typeof LayoutGrid; labelKey: string }[] = [
  { mode: "month", Icon: LayoutGrid, labelKey: "calendar.month_view" },
  { mode: "week", Icon: CalendarDays, labelKey: "calendar.week_view" },
];

/** Every action on a month or a week, each on its local day. */
export function CalendarPage() {
  const { t, i18n } = useTranslation();
  const actionsQuery = useActions();
  const [mode, setMode] = useState<CalendarMode>("month");
  const [anchor, setAnchor] = useState(() => new Date());
  // The list is filed by month once; a move files only the days on screen, from their months.
  const actions = actionsQuery.data ?? EMPTY_LIST;
  const months = useMemo(() => writtenMonths(actions), [actions]);
  const byDate = useMemo(() => {
    const days = mode === "month" ? monthGridDays(anchor) : weekGridDays(anchor);
    return groupByDayBetween(actions, days[0], days[days.length - 1], { months });
  }, [actions, months, mode, anchor]);
  const today = toDateKey(new Date());
  const Grid = mode === "month" ? MonthGrid : WeekGrid;

  return (
    <div>
      <PageHeader
        title={t("nav.calendar")}
        actions={
          <>
            <div role="group" className="flex overflow-hidden rounded-md border border-lumevrin-300">
              {MODES.map(({ mode: choice, Icon, labelKey }) => (
                <button
                  key={choice}
                  type="button"
                  data-mode={choice}
                  aria-label={t(labelKey)}
                  title={t(labelKey)}
                  aria-pressed={mode === choice}
                  onClick={() => setMode(choice)}
                  className={clsx(
                    "px-3 py-2",
                    mode === choice ? "bg-lumevrin-600 text-white" : "bg-white text-lumevrin-700",
                  )}
                >
                  <Icon size={16} />
                </button>
              ))}
            </div>
            <button
              type="button"
              data-step="previous"
              className="btn-secondary"
              aria-label={t("calendar.previous")}
              title={t("calendar.previous")}
              onClick={() => setAnchor((current) => shiftAnchor(current, mode, -1))}
            >
              <ChevronLeft size={16} />
            </button>
            {/* Read out when the period changes, so that the previous and next buttons tell where they went. */}
            <span aria-live="polite" className="min-w-[180px] text-center text-sm font-medium text-lumevrin-900">
              {periodLabel(anchor, mode, i18n.language ?? "")}
            </span>
            <button
              type="button"
              data-step="next"
              className="btn-secondary"
              aria-label={t("calendar.next")}
              title={t("calendar.next")}
              onClick={() => setAnchor((current) => shiftAnchor(current, mode, 1))}
            >
              <ChevronRight size={16} />
            </button>
            <button type="button" className="btn-secondary" onClick={() => setAnchor(new Date())}>
              {t("calendar.today")}
            </button>
          </>
        }
      />
      {actionsQuery.isPending ? (
        <p className="text-lumevrin-400">{t("common.loading")}</p>
      ) : (
        <Grid anchor={anchor} byDate={byDate} today={today} />
      )}
      <ul className="mt-4 flex flex-wrap gap-4 text-xs text-slate-600">
        {LEGEND.map(({ labelKey, dot }) => (
          <li key={labelKey} className="flex items-center gap-1.5">
            <span className={clsx("h-2.5 w-2.5 rounded-full", dot)} />
            {t(labelKey)}
          </li>
        ))}
      </ul>
    </div>
  );
}
