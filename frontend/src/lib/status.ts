export type Tone = "slate" | "blue" | "green" | "amber" | "red" | "violet";

/** The colour of an action status; the match is exact, anything else is slate. */
export function statusTone(status: string | null | undefined): Tone {
  switch (status) {
    case "to do":
      return "amber";
    case "in progress":
      return "blue";
    case "done":
      return "green";
    default:
      return "slate";
  }
}
