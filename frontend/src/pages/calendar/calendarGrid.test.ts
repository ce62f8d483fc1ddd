import { describe, expect, it } from "vitest";
import { toDateKey } from "../../lib/days";
import { monthGridDays, periodLabel, shiftAnchor, weekGridDays } from "./calendarGrid";

const keys = (days: Date[]) => days.map(toDateKey);
const nbsp = (text: string) => text.replace(/[\u202f\u00a0]/g, " ");

describe("calendar grids", () => {
  it.each([
    ["February 2021 begins on a Monday", new Date(2021, 1, 17), "2021-02-01", "2021-03-14"],
    ["September 2024 begins on a Sunday", new Date(2024, 8, 30, 23, 59), "2024-08-26", "2024-10-06"],
    ["March 2024 begins on a Friday", new Date(2024, 2, 1), "2024-02-26", "2024-04-07"],
  ])("%s: 42 days from %s to %s", (_, anchor, first, last) => {
    const days = keys(monthGridDays(anchor));
    expect(days).toHaveLength(42);
    expect(new Set(days).size).toBe(42);
    expect([days[0], days[41]]).toEqual([first, last]);
  });

  it.each([
    ["a Sunday", new Date(2024, 2, 17, 22, 0), "2024-03-11"],
    ["a Monday", new Date(2024, 2, 11, 0, 0), "2024-03-11"],
    ["a Wednesday at the turn of a month", new Date(2024, 4, 1), "2024-04-29"],
  ])("the week of %s starts on the Monday on or before it", (_, anchor, monday) => {
    const days = keys(weekGridDays(anchor));
    expect(days).toHaveLength(7);
    expect(days[0]).toBe(monday);
  });
});

describe("moving the anchor", () => {
  const walk = (start: Date, mode: "month" | "week", steps: (1 | -1)[]) =>
    steps.reduce<Date[]>((seen, step) => [...seen, shiftAnchor(seen[seen.length - 1], mode, step)], [start]).map(toDateKey);

  it("keeps the day of the month where it exists and takes the month's last day otherwise", () => {
    expect(walk(new Date(2024, 0, 31), "month", [1, 1])).toEqual(["2024-01-31", "2024-02-29", "2024-03-29"]);
    expect(walk(new Date(2023, 2, 31), "month", [-1, -1])).toEqual(["2023-03-31", "2023-02-28", "2023-01-28"]);
    expect(walk(new Date(2024, 11, 15), "month", [1, -1, -1])).toEqual(["2024-12-15", "2025-01-15", "2024-12-15", "2024-11-15"]);
  });

  it("moves a week by seven days", () => {
    expect(walk(new Date(2024, 11, 29), "week", [1, -1, -1])).toEqual(["2024-12-29", "2025-01-05", "2024-12-29", "2024-12-22"]);
  });
});

describe("the period label", () => {
  it.each([
    ["fr", "month", "mars 2024"],
    ["en", "month", "March 2024"],
    ["fr", "week", "11 mars – 17 mars 2024"],
    ["en", "week", "Mar 11 – Mar 17, 2024"],
  ] as const)("in %s, for the %s of 13 March 2024: %s", (language, mode, label) => {
    expect(nbsp(periodLabel(new Date(2024, 2, 13), mode, language))).toBe(label);
  });

  it("gives a week across the new year the year of its Sunday", () => {
    expect(periodLabel(new Date(2024, 11, 31), "week", "en")).toBe("Dec 30 – Jan 5, 2025");
  });
});
