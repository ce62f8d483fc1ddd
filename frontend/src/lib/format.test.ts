import { afterEach, describe, expect, it } from "vitest";
import { i18n } from "../i18n";
import {
  formatDate,
  formatDateTime,
  formatFileSize,
  fullName,
  toDateTimeLocal,
  toIsoString,
} from "./format";
import { statusTone } from "./status";

// The tests run in a zone one hour ahead of UTC (see the test set-up).
const nbsp = (text: string) => text.replace(/[\u202f\u00a0]/g, " ");

describe("date display", () => {
  afterEach(async () => {
    await i18n.changeLanguage("fr");
  });

  it.each([
    ["fr", "2025-03-07T08:05:09.000Z", "7 mars 2025, 09:05", "7 mars 2025"],
    ["en", "2025-03-07T08:05:09.000Z", "Mar 7, 2025, 9:05 AM", "Mar 7, 2025"],
    ["de", "2025-03-07T08:05:09.000Z", "7 mars 2025, 09:05", "7 mars 2025"],
    ["fr", "2025-12-24T23:30:00+00:00", "25 déc. 2025, 00:30", "25 déc. 2025"],
    ["en", "2025-12-24T23:30:00+00:00", "Dec 25, 2025, 12:30 AM", "Dec 25, 2025"],
  ])("in %s, %s shows as %s", async (language, value, dateTime, date) => {
    await i18n.changeLanguage(language);
    expect(nbsp(formatDateTime(value))).toBe(dateTime);
    expect(nbsp(formatDate(value))).toBe(date);
  });

  it.each([null, undefined, ""])("shows %j as the empty mark", (value) => {
    expect(formatDate(value)).toBe("—");
    expect(formatDateTime(value)).toBe("—");
  });

  it("gives back a text that is not a date", () => {
    expect(formatDate("not a date")).toBe("not a date");
    expect(formatDateTime("soon")).toBe("soon");
  });
});

describe("date inputs", () => {
  it.each([
    ["2025-03-07T08:05:09.000Z", "2025-03-07T09:05"],
    ["2025-12-31T23:59:00.000Z", "2026-01-01T00:59"],
    ["0002-03-15T08:00:00.000Z", "0002-03-15T09:00"],
    ["", ""],
    [null, ""],
    ["garbage", ""],
  ])("toDateTimeLocal(%j) is %j", (value, local) => {
    expect(toDateTimeLocal(value)).toBe(local);
  });

  it("toIsoString reads the input's local time and writes UTC with milliseconds", () => {
    expect(toIsoString("2025-03-07T09:05")).toBe("2025-03-07T08:05:00.000Z");
  });

  it("toIsoString of nothing is the current moment", () => {
    const before = Date.now();
    const written = toIsoString("");
    expect(written).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(Date.parse(written)).toBeGreaterThanOrEqual(before);
  });
});

describe("fullName", () => {
  it.each([
    [{ firstName: "Ana", lastName: "Lopez" }, "Ana Lopez"],
    [{ firstName: "Ana", lastName: "" }, "Ana"],
    [{ firstName: "", lastName: "Lopez" }, "Lopez"],
    [{ firstName: "", lastName: "" }, ""],
  ])("of %j is %j", (person, name) => {
    expect(fullName(person)).toBe(name);
  });
});

describe("formatFileSize", () => {
  it.each([
    [null, ""],
    [undefined, ""],
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1_048_575, "1024.0 KB"],
    [1_048_576, "1.0 MB"],
    [5 * 1024 ** 3, "5120.0 MB"],
  ])("of %j is %j", (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });
});

describe("statusTone", () => {
  it.each([
    ["to do", "amber"],
    ["in progress", "blue"],
    ["done", "green"],
    ["Done", "slate"],
    ["done ", "slate"],
    [null, "slate"],
    [undefined, "slate"],
  ])("of %j is %s", (status, tone) => {
    expect(statusTone(status)).toBe(tone);
  });
});
