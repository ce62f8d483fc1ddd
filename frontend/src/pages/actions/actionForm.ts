import type { Action, ActionInput } from "../../api/types";
import type { RecordFormModel } from "../../components";
import { toDateTimeLocal, toIsoString } from "../../lib/format";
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

/** The local date and time inputs' values of a stored moment; both empty when absent or unreadable. */
export function localParts(value: string | null): { date: string; time: string } {
  const local = toDateTimeLocal(value);
  if (local === "") return { date: "", time: "" };
  const [date, time] = local.split("T");
  return { date, time };
}

function utcText(localDateTime: string): string | null {
  const date = new Date(localDateTime);
  return Number.isNaN(date.getTime()) ? null : toIsoString(localDateTime);
}

/**
 * A moment after its date input changed: the new local date at the moment's
 * local time (00:00 without one). An emptied input clears the moment when
 * `clearable`, else keeps it.
 */
export function withDate(current: string | null, date: string, clearable: boolean): string | null {
  if (date === "") return clearable ? null : current;
  const time = localParts(current).time || "00:00";
  return utcText(`${date}T${time}`) ?? current;
}

/** A moment after its time input changed; without a date, or with an emptied input, it stays. */
export function withTime(current: string | null, time: string): string | null {
  const { date } = localParts(current);
  if (time === "" || date === "") return current;
  return utcText(`${date}T${time}`) ?? current;
}
