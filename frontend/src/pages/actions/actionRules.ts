import type { TFunction } from "i18next";
import type { Action, ActionInput, Person, UserProfile } from "../../api/types";
import { EMPTY_MARK, fullName } from "../../lib/format";

/** The three statuses an action moves through, with their dictionary keys. */
export const actionStatuses = [
  { status: "to do", labelKey: "action.statuses.todo" },
  { status: "in progress", labelKey: "action.statuses.in_progress" },
  { status: "done", labelKey: "action.statuses.done" },
] as const;

export function isActionStatus(value: unknown): value is string {
  return actionStatuses.some((entry) => entry.status === value);
}

/** Who stands as the "from" of every action: the user's profile, or a note that it is not set. */
export function initiatorText(t: TFunction, profile: UserProfile | undefined): string {
  if (profile && (profile.firstName || profile.lastName)) return fullName(profile);
  return t("settings.user_not_set");
}

/** The input of a stored action with some members changed; the others go back as stored. */
export function actionInputFrom(action: Action, changes: Partial<ActionInput> = {}): ActionInput {
  return {
    title: action.title,
    status: action.status,
    preparation: action.preparation ?? null,
    conclusion: action.conclusion ?? null,
    scheduledDate: action.scheduledDate,
    completedDate: action.completedDate ?? null,
    discussionType: action.discussionType ?? null,
    toPersonIds: action.toPersonIds ?? [],
    ...changes,
  };
}

export type PersonById = ReadonlyMap<string, Person>;

/** The recipients still in the persons list, in the action's order. */
export function recipientsOf(action: Pick<Action, "toPersonIds">, personById: PersonById): Person[] {
  return (action.toPersonIds ?? []).flatMap((id) => {
    const person = personById.get(id);
    return person ? [person] : [];
  });
}

/**
 * The recipients as a cell shows them: "—" without recipient ids, else the first
 * two names found and " +N" for the others (empty when none is found any more).
 */
export function recipientsText(action: Pick<Action, "toPersonIds">, personById: PersonById): string {
  if ((action.toPersonIds ?? []).length === 0) return EMPTY_MARK;
  const names = recipientsOf(action, personById).map(fullName);
  const shown = names.slice(0, 2).join(", ");
  return names.length > 2 ? `${shown} +${names.length - 2}` : shown;
}
