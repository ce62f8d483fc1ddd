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
 * whose status is none of the columns' is on none. A column that holds the
 * same actions as in `previous` keeps that array, so that a drop draws again
 * only the columns it changed (the largest one holds tens of thousands).
 */
export function actionsByStatus(actions: Action[], previous?: ReadonlyMap<string, Action[]>): ReadonlyMap<string, Action[]> {
  const columns = new Map<string, Action[]>(kanbanColumns.map((column) => [column.status, []]));
  for (const action of actions) columns.get(action.status)?.push(action);
  for (const [status, column] of columns) {
    const before = previous?.get(status);
    if (before && sameActions(before, column)) columns.set(status, before);
  }
  return columns;
}

const sameActions = (a: Action[], b: Action[]) => a.length === b.length && a.every((action, index) => action === b[index]);

/** The column a drop target stands for: the column itself, or the column of the card. */
export function targetColumn(targetId: string, shown: Action[]): (typeof kanbanColumns)[number] | undefined {
  const status = isActionStatus(targetId) ? targetId : shown.find((action) => action.id === targetId)?.status;
  return kanbanColumns.find((column) => column.status === status);
}

/**
 * The status a drop gives the dragged action: the column dropped on, or the
 * column of the card dropped on. Null when the drop changes nothing.
 */
export function dropStatus(dragged: Action | undefined, targetId: string | null, shown: Action[]): string | null {
  if (!dragged || targetId === null) return null;
  const status = targetColumn(targetId, shown)?.status;
  if (status === undefined || status === dragged.status) return null;
  return status;
}
