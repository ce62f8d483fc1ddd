import type { Action, ActionInput } from "../../api/types";
import type { RecordFormModel } from "../../components";
import { toDateTimeLocal } from "../../lib/format";
import { formValuesOf, withEmptyAsNull } from "../../lib/formValues";

/** What the action form edits; empty texts stand for absent values until saving. */
export interface ActionFormState {
  title: string;
  status: string;
  preparation: string;
  conclusion: string;
  scheduledDate: string;
  completedDate: string | null;
  discussionType: string;
  toPersonIds: string[];
}

/** A new action: to do, scheduled now (to the millisecond), nothing else. */
export function emptyAction(now: Date = new Date()): ActionFormState {
  return {
    title: "",
    status: "to do",
    preparation: "",
    conclusion: "",
    scheduledDate: now.toISOString(),
    completedDate: null,
    discussionType: "",
    toPersonIds: [],
  };
}

/** The form state of a stored action: absent texts as "". */
export const formStateFromAction = (action: Action): ActionFormState => formValuesOf(emptyAction(), action);

/** The input sent on save, members in the command's order; empty optional texts become null. */
export const actionInputFromForm = (state: ActionFormState): ActionInput =>
  withEmptyAsNull(state, ["preparation", "conclusion", "discussionType"]);

export const actionForm: RecordFormModel<Action, ActionFormState, ActionInput> = {
  empty: () => emptyAction(),
  valuesOf: formStateFromAction,
  inputOf: actionInputFromForm,
};

/** The texts of a moment's local date and time inputs, as the inputs hold them. */
export interface MomentTexts {
  date: string;
  time: string;
}

/** The local date and time inputs' values of a stored moment; both empty when absent or unreadable. */
export function localParts(value: string | null): MomentTexts {
  const local = toDateTimeLocal(value);
  if (local === "") return { date: "", time: "" };
  const [date, time] = local.split("T");
  return { date, time };
}

/**
 * The stored moment that the inputs' texts stand for: the typed local date at the typed time.
 * The engine gives "" for an input that is empty or not yet whole, so an empty date keeps
 * `current` (or clears it when `clearable`), and an empty time keeps `current`'s time (00:00
 * without one).
 */
export function momentOf(texts: MomentTexts, current: string | null, clearable: boolean): string | null {
  if (texts.date === "") return clearable ? null : current;
  const time = texts.time || localParts(current).time || "00:00";
  const moment = new Date(`${texts.date}T${time}`);
  return Number.isNaN(moment.getTime()) ? current : moment.toISOString();
}
