import type { Action } from "../../api/types";
import { formatDate } from "../../lib/format";
import { statusTone } from "../../lib/status";
import { Badge } from "../Badge";
import { RecordNameLink } from "../RecordLink";
import { EmptyNote } from "./rows";

/** Actions related to a record, one line each: the title as a link, the status and the date. */
export function ActionLines({ actions }: { actions: Action[] }) {
  if (actions.length === 0) return <EmptyNote />;
  return (
    <ul className="divide-y divide-slate-100 text-sm">
      {actions.map((action) => (
        <li key={action.id} className="flex items-center justify-between gap-3 py-2">
          <RecordNameLink kind="action" id={action.id}>
            {action.title}
          </RecordNameLink>
          <span className="flex shrink-0 items-center gap-2">
            <Badge tone={statusTone(action.status)}>{action.status}</Badge>
            <span className="text-xs text-slate-500">{formatDate(action.scheduledDate)}</span>
          </span>
        </li>
      ))}
    </ul>
  );
}
