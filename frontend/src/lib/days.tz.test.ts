// Runs once per zone of the test configuration's zone projects (Paris and New York), each in a
// process started with that TZ, so the local dates below are the real ones of that zone.
import { describe, expect, it } from "vitest";
import { addDays, consecutiveDays, dayKeyOf, groupByDay, groupByDayBetween, toDateKey, writtenMonths } from "./days";

const zone = process.env.TZ;
const column = zone === "Europe/Paris" ? 0 : 1;

describe(`local days in ${zone}`, () => {
  it("runs in the zone it was started for", () => {
    expect(["Europe/Paris", "America/New_York"]).toContain(zone);
    expect(Intl.DateTimeFormat().resolvedOptions().timeZone).toBe(zone);
  });

  // [stored text, day in Paris, day in New York]
  it.each([
    // 00:30 on 16 March in Paris, stored in UTC the evening before.
    ["2024-03-15T23:30:00.000Z", "2024-03-16", "2024-03-15"],
    // 21:30 on 15 March in New York, stored in UTC the next day.
    ["2024-03-16T01:30:00.000Z", "2024-03-16", "2024-03-15"],
    ["2024-03-15T12:00:00.000Z", "2024-03-15", "2024-03-15"],
    // Summer time in both zones.
    ["2024-07-01T22:30:00.000Z", "2024-07-02", "2024-07-01"],
    ["2024-03-16T01:00:00+02:00", "2024-03-16", "2024-03-15"],
    ["2024-03-15T23:30:00+02:00", "2024-03-15", "2024-03-15"],
    // A date-time without offset is already local.
    ["2024-03-15T23:30", "2024-03-15", "2024-03-15"],
    // Date-only texts would read as UTC midnight: the written date holds.
    ["2024-03-15", "2024-03-15", "2024-03-15"],
    ["2024-01-01", "2024-01-01", "2024-01-01"],
    // Unreadable texts keep their first ten characters.
    ["2024-03-15T99:99:00Z", "2024-03-15", "2024-03-15"],
    ["someday soon", "someday so", "someday so"],
    ["", "", ""],
  ])("%j is filed under %s in Paris, %s in New York", (stored, paris, newYork) => {
    expect(dayKeyOf(stored)).toBe([paris, newYork][column]);
  });

  it("groups by local day, keeping the order within a day", () => {
    const byDay = groupByDay([
      { id: "late", scheduledDate: "2024-03-16T02:00:00.000Z" },
      { id: "mid", scheduledDate: "2024-03-15T23:30:00.000Z" },
      { id: "noon", scheduledDate: "2024-03-15T12:00:00.000Z" },
    ]);
    const ids = (key: string) => byDay.get(key)?.map((item) => item.id);
    if (zone === "Europe/Paris") {
      expect(ids("2024-03-15")).toEqual(["noon"]);
      expect(ids("2024-03-16")).toEqual(["late", "mid"]);
    } else {
      expect(ids("2024-03-15")).toEqual(["late", "mid", "noon"]);
      expect(ids("2024-03-16")).toBeUndefined();
    }
  });

  it.each([
    ["March in New York", new Date(2024, 2, 8, 23, 30)],
    ["March in Paris", new Date(2024, 2, 28, 23, 30)],
    ["October in Paris", new Date(2024, 9, 25, 0, 30)],
    ["November in New York", new Date(2024, 10, 1, 23, 59)],
  ])("steps whole days across the clock change of %s", (_, start) => {
    const keys = consecutiveDays(start, 10).map(toDateKey);
    expect(new Set(keys).size).toBe(10);
    expect(keys[0]).toBe(toDateKey(start));
    for (let index = 1; index < keys.length; index++) {
      const previous = new Date(`${keys[index - 1]}T12:00:00Z`).getTime();
      expect(new Date(`${keys[index]}T12:00:00Z`).getTime() - previous).toBe(86_400_000);
    }
    expect(toDateKey(addDays(start, 0))).toBe(toDateKey(start));
  });

  it("files the days of a span as the whole list does, whatever the offset written", () => {
    // Every hour around the span's edges, in UTC and with the furthest offsets a text can carry.
    const items = [];
    for (let hour = 0; hour < 24 * 8; hour++) {
      for (const [index, offset] of ["Z", "+14:00", "-12:00", ""].entries()) {
        const moment = new Date(Date.UTC(2024, 2, 27, hour));
        const written = moment.toISOString().slice(0, 19) + offset;
        items.push({ id: `${hour}-${index}`, scheduledDate: written, done: hour % 3 === 0 });
      }
    }
    // Latest first, as the list comes.
    items.reverse();
    items.push({ id: "date only", scheduledDate: "2024-03-30", done: false });
    items.push({ id: "unreadable", scheduledDate: "2024-03-30T99:00", done: false });
    const [first, last] = [new Date(2024, 2, 29), new Date(2024, 3, 1)];
    const open = (item: { done: boolean }) => !item.done;

    const whole = groupByDay(items.filter(open));
    const days = consecutiveDays(first, 4).map(toDateKey);
    // The months cut the span: its days come from items of March and April, in the list's order.
    for (const months of [undefined, writtenMonths(items)]) {
      const span = groupByDayBetween(items, first, last, { keep: open, months });
      for (const day of days) expect(span.get(day)).toEqual(whole.get(day));
      expect(days.every((day) => (span.get(day)?.length ?? 0) > 0)).toBe(true);
      expect(span.get("2024-03-30")!.map((item) => item.id)).toEqual(expect.arrayContaining(["date only", "unreadable"]));
    }
  });
});
