import { describe, expect, it } from "vitest";
import type { Action } from "../../api/types";
import { actionInputFromForm, emptyAction, formStateFromAction, localParts, withDate, withTime } from "./actionForm";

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
    ["a new local time", "2024-03-15T08:00:00.000Z", "10:30", "2024-03-15T09:30:00.000Z"],
    ["no change for an emptied time", "2024-03-15T08:00:00.000Z", "", "2024-03-15T08:00:00.000Z"],
    ["no time without a date", null, "10:30", null],
  ])("withTime: %s", (_case, current, time, expected) => {
    expect(withTime(current, time)).toBe(expected);
  });

  it.each([
    ["keeps the local time", "2024-03-15T09:30:00.000Z", "2024-03-20", false, "2024-03-20T09:30:00.000Z"],
    ["a first completion date at 00:00 local", null, "2024-03-15", true, "2024-03-14T23:00:00.000Z"],
    ["an emptied completion date clears it", "2024-03-15T09:30:00.000Z", "", true, null],
    ["an emptied scheduled date keeps it", "2024-03-15T09:30:00.000Z", "", false, "2024-03-15T09:30:00.000Z"],
  ])("withDate %s", (_case, current, date, clearable, expected) => {
    expect(withDate(current, date, clearable)).toBe(expected);
  });

  it("reads 15 March 2024 10:30 in Paris as 09:30 UTC and back", () => {
    process.env.TZ = "Europe/Paris";
    try {
      const stored = withTime(withDate(null, "2024-03-15", true), "10:30");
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
