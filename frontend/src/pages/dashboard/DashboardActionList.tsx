import clsx from "clsx";
import { useCallback } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import type { Action } from "../../api/types";
import { Badge, useWindowedRows } from "../../components";
import { formatDate } from "../../lib/format";
import { statusTone } from "../../lib/status";
import { paths } from "../../routes/paths";

// A row: one line of small text under a thin divider (none above the first), at a height of its
// own, so that no drawn row needs measuring (a measure lays the page out again).
const ROW_PX = 37;
const DIVIDER_PX = 1;
const rowHeight = (index: number) => (index === 0 ? ROW_PX - DIVIDER_PX : ROW_PX);
// Rows drawn beyond the box's edges, so that Tab from the last drawn link finds the next one.
const OVERSCAN = 8;
// Keys that move the focus by a box's height.
const PAGE_ROWS = 10;

export interface DashboardActionListProps {
  title: string;
  actions: Action[];
  dateTone: "muted" | "red";
}

/**
 * A card listing actions in the order given: title link, status badge, scheduled date. A long
 * list (thousands of overdue actions) scrolls within its card and draws only the rows in view;
 * the arrow keys, Page Up/Down, Home and End move the focus from row to row through all of it.
 */
export function DashboardActionList({ title, actions, dateTone }: DashboardActionListProps) {
  const { t } = useTranslation();
  return (
    <section className="card">
      <h2 className="mb-2 text-sm font-semibold uppercase text-lumevrin-500">{title}</h2>
      {actions.length === 0 ? (
        <p className="text-sm text-lumevrin-400">{t("common.empty")}</p>
      ) : (
        <WindowedRows actions={actions} dateTone={dateTone} />
      )}
    </section>
  );
}

function WindowedRows({ actions, dateTone }: Omit<DashboardActionListProps, "title">) {
  // One function per list: the windowing lays every row out again whenever it gets a new one,
  // and each scroll renders this list again.
  const getItemKey = useCallback((index: number) => actions[index].id, [actions]);
  const { scrollRef, virtualizer: rows, listProps, rowProps } = useWindowedRows<HTMLDivElement>({
    count: actions.length,
    estimateSize: rowHeight,
    overscan: OVERSCAN,
    getItemKey,
    fixedSizes: true,
    focusable: "a",
    keys: { pageRows: PAGE_ROWS },
  });
  const drawn = rows.getVirtualItems();

  return (
    <div ref={scrollRef} className="max-h-[28rem] overflow-y-auto" {...listProps}>
      <ul className="relative" style={{ height: rows.getTotalSize() }}>
        {drawn.map((item) => {
          const action = actions[item.index];
          return (
            <li
              key={item.key}
              {...rowProps(item)}
              aria-posinset={item.index + 1}
              aria-setsize={actions.length}
              className={clsx(
                "absolute left-0 top-0 flex w-full items-center justify-between gap-3 py-2",
                item.index > 0 && "border-t border-lumevrin-100",
              )}
            >
              <Link
                to={paths.action(action.id)}
                className="truncate text-sm font-medium text-lumevrin-700 hover:underline"
              >
                {action.title}
              </Link>
              <span className="flex shrink-0 items-center gap-2">
                <Badge tone={statusTone(action.status)}>{action.status}</Badge>
                <span className={clsx("text-xs", dateTone === "red" ? "text-red-400" : "text-lumevrin-400")}>
                  {formatDate(action.scheduledDate)}
                </span>
              </span>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
