import { describe, expect, it } from "vitest";
import type { Action } from "../../api/types";
import { actionInputFromForm, emptyAction, formStateFromAction, localParts, momentOf } from "./actionFormValues";

// The suite runs one hour ahead of UTC without daylight saving: Paris in March.
describe("moments of the action form", () => {
  it.each([
    ["the stored moment in local time", "2024-03-15T08:00:00.000Z", { date: "2024-03-15", time: "09:00" }],
    ["nothing for null", null, { date: "", time: "" }],
    ["nothing for an unreadable text", "someday", { date: "", time: "" }],
  ])("localParts gives %s", (_case, value, parts) => {
    expect(localParts(value)).toEqual(parts);
  });

  it.each([
    ["a new date keeps the typed time", { date: "2024-03-20", time: "10:30" }, "2024-03-15T08:00:00.000Z", false, "2024-03-20T09:30:00.000Z"],
    ["a new date beside an empty time keeps the moment's time", { date: "2024-03-20", time: "" }, "2024-03-15T08:00:00.000Z", false, "2024-03-20T08:00:00.000Z"],
    ["a first date at 00:00 local", { date: "2024-03-15", time: "" }, null, true, "2024-03-14T23:00:00.000Z"],
    ["a year typed so far", { date: "0002-03-15", time: "09:00" }, "2024-03-15T08:00:00.000Z", false, "0002-03-15T08:00:00.000Z"],
    ["an empty or unfinished date clears an optional moment", { date: "", time: "10:30" }, "2024-03-15T09:30:00.000Z", true, null],
    ["an empty or unfinished date keeps a required moment", { date: "", time: "10:30" }, "2024-03-15T09:30:00.000Z", false, "2024-03-15T09:30:00.000Z"],
  ])("momentOf: %s", (_case, texts, current, clearable, expected) => {
    expect(momentOf(texts, current, clearable)).toBe(expected);
  });

  it("reads 15 March 2024 10:30 in Paris as 09:30 UTC and back", () => {
    process.env.TZ = "Europe/Paris";
    try {
      const stored = momentOf({ date: "2024-03-15", time: "10:30" }, null, true);
      expect(stored).toBe("2024-03-15T09:30:00.000Z");
      expect(localParts(stored)).toEqual({ date: "2024-03-15", time: "10:30" });
    } finally {
      process.env.TZ = "Etc/GMT-1";
    }
  });
});

describe("form state and input", () => {
  const stored: Action = {
    id: "a1",
    title: "Appel",
    status: "waiting",
    preparation: null,
    conclusion: "<p>ok</p>",
    scheduledDate: "2024-03-15T08:00:00.000Z",
    completedDate: null,
    discussionType: "Fax",
    toPersonIds: ["gone", "p1"],
    createdAt: "2024-01-01T00:00:00+00:00",
    updatedAt: "2024-01-01T00:00:00+00:00",
  };

  it("starts a new action now, to do, without completion", () => {
    const now = new Date("2025-06-01T12:34:56.789Z");
    expect(emptyAction(now)).toMatchObject({ status: "to do", scheduledDate: "2025-06-01T12:34:56.789Z", completedDate: null });
  });

  it("sends stored values it does not know back unchanged, and empty texts as null", () => {
    const input = actionInputFromForm({ ...formStateFromAction(stored), conclusion: "", title: "  " });
    expect(input).toEqual({
      title: "  ",
      status: "waiting",
      preparation: null,
      conclusion: null,
      scheduledDate: "2024-03-15T08:00:00.000Z",
      completedDate: null,
      discussionType: "Fax",
      toPersonIds: ["gone", "p1"],
    });
    expect(Object.keys(input)).toEqual([
      "title", "status", "preparation", "conclusion", "scheduledDate", "completedDate", "discussionType", "toPersonIds",
    ]);
  });
});
