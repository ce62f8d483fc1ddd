import type { TFunction } from "i18next";

/** The stored discussion types of actions, in the order the pickers offer them. */
export const discussionTypes = ["SMS", "Phone Call", "Voice mail", "Email", "LinkedIn", "meeting", "Other"] as const;

/** The dictionary key of a stored type: lower case, each run of white space one "_". */
export function discussionTypeKey(type: string): string {
  return type.toLowerCase().replace(/\s+/g, "_");
}

/** The label of a stored type; a type without a dictionary text shows as stored. */
export function discussionTypeLabel(t: TFunction, type: string): string {
  return t(`action.discussion_types.${discussionTypeKey(type)}`, { defaultValue: type });
}
