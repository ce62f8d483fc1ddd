import clsx from "clsx";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import type { Action } from "../../api/types";
import { Badge } from "../../components";
import { formatDate } from "../../lib/format";
import { statusTone } from "../../lib/status";
import { paths } from "../../routes/paths";
import { useAfterFirstPaint } from "./useAfterFirstPaint";

// A long overdue list draws its first rows with the page and the rest in the
// next frame, so the counters above it are not held back by it.
const FIRST_ROWS = 20;

export interface DashboardActionListProps {
  title: string;
  actions: Action[];
  dateTone: "muted" | "red";
}

/** A card listing actions in the order given: title link, status badge, scheduled date. */
export function DashboardActionList({ title, actions, dateTone }: DashboardActionListProps) {
  const { t } = useTranslation();
  const painted = useAfterFirstPaint();
  const shown = painted ? actions : actions.slice(0, FIRST_ROWS);
  return (
    <section className="card">
      <h2 className="mb-2 text-sm font-semibold uppercase text-lumevrin-500">{title}</h2>
      {actions.length === 0 ? (
        <p className="text-sm text-lumevrin-400">{t("common.empty")}</p>
      ) : (
        <ul className="divide-y divide-lumevrin-100">
          {shown.map((action) => (
            <li key={action.id} className="flex items-center justify-between gap-3 py-2">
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
          ))}
        </ul>
      )}
    </section>
  );
}
