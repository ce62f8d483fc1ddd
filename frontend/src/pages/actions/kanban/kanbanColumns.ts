import type { Action } from "../../../api/types";
import { actionStatuses, isActionStatus } from "../actionRules";

const ACCENTS: Record<string, string> = {
  "to do": "border-amber-400",
  "in progress": "border-blue-400",
  done: "border-green-400",
};

/** The board's columns, one per status, in the order an action moves through them. */
export const kanbanColumns = actionStatuses.map(({ status, labelKey }) => ({
  status,
  labelKey,
  accent: ACCENTS[status],
}));

/**
 * Each column's actions in list order, in one pass over the list; an action
 * whose status is none of the columns' is on none.
 */
export function actionsByStatus(actions: Action[]): ReadonlyMap<string, Action[]> {
  const columns = new Map<string, Action[]>(kanbanColumns.map((column) => [column.status, []]));
  for (const action of actions) columns.get(action.status)?.push(action);
  return columns;
}

/**
 * The status a drop gives the dragged action: the column dropped on, or the
 * column of the card dropped on. Null when the drop changes nothing.
 */
export function dropStatus(dragged: Action | undefined, targetId: string | null, shown: Action[]): string | null {
  if (!dragged || targetId === null) return null;
  const status = isActionStatus(targetId) ? targetId : shown.find((action) => action.id === targetId)?.status;
  if (!isActionStatus(status) || status === dragged.status) return null;
  return status;
}
