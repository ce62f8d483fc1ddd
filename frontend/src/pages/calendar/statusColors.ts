import { statusTone } from "../../lib/status";

const TITLE_CLASSES: Record<string, string> = {
  amber: "text-amber-800 hover:bg-amber-100",
  blue: "text-blue-700 hover:bg-blue-100",
  green: "text-green-700 hover:bg-green-100",
  slate: "text-slate-700 hover:bg-slate-100",
};

/** The colour classes of an action title on the calendar, by the tone of its status. */
export function titleClasses(status: string): string {
  return TITLE_CLASSES[statusTone(status)] ?? TITLE_CLASSES.slate;
}

/** The legend: the three statuses in order, with their label keys and dot colours. */
export const LEGEND = [
  { labelKey: "action.statuses.todo", dot: "bg-amber-400" },
  { labelKey: "action.statuses.in_progress", dot: "bg-blue-400" },
  { labelKey: "action.statuses.done", dot: "bg-green-400" },
] as const;
