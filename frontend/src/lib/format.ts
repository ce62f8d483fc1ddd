import { currentLanguage } from "../i18n";

/** The mark shown for a missing value. */
export const EMPTY_MARK = "—";

export type DateValue = string | null | undefined;

/** The locale of dates: US English for the English interface, French otherwise. */
export function dateLocale(language: string = currentLanguage()): string {
  return language === "en" ? "en-US" : "fr-FR";
}

function readDate(value: string): Date | null {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

type DateStyle = Pick<Intl.DateTimeFormatOptions, "dateStyle" | "timeStyle">;

// toLocaleString builds a new formatter on every call, a cost that adds up over a list's
// thousands of dates; one formatter per locale and style gives the same text.
const formatters = new Map<string, Intl.DateTimeFormat>();

function formatterFor(locale: string, style: DateStyle): Intl.DateTimeFormat {
  const key = `${locale}|${style.dateStyle ?? ""}|${style.timeStyle ?? ""}`;
  let formatter = formatters.get(key);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat(locale, style);
    formatters.set(key, formatter);
  }
  return formatter;
}

function formatWith(value: DateValue, style: DateStyle): string {
  if (value === null || value === undefined || value === "") return EMPTY_MARK;
  const date = readDate(value);
  if (!date) return value;
  try {
    return formatterFor(dateLocale(), style).format(date);
  } catch {
    return value;
  }
}

/** A day written out whole, as a screen reader reads it: "mercredi 20 mars 2024" (Wednesday, March 20,
 * 2024). */
export function formatFullDate(date: Date, language: string = currentLanguage()): string {
  return formatterFor(dateLocale(language), { dateStyle: "full" }).format(date);
}

/** Date and time for display, in the interface's locale; "—" when absent. */
export function formatDateTime(value: DateValue): string {
  return formatWith(value, { dateStyle: "medium", timeStyle: "short" });
}

// A list's dates fall on a few thousand days at most: each day's text is made once.
const dayTexts = new Map<string, string>();

/** Date for display, in the interface's locale; "—" when absent. */
export function formatDate(value: DateValue): string {
  if (value === null || value === undefined || value === "") return EMPTY_MARK;
  const date = readDate(value);
  if (!date) return value;
  const locale = dateLocale();
  const day = `${locale}|${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
  let text = dayTexts.get(day);
  if (text === undefined) {
    text = formatWith(value, { dateStyle: "medium" });
    dayTexts.set(day, text);
  }
  return text;
}

const twoDigits = (n: number) => String(n).padStart(2, "0");

/** The value of a date-time input: local time as YYYY-MM-DDTHH:mm, "" when absent or unreadable. */
export function toDateTimeLocal(value: DateValue): string {
  if (value === null || value === undefined || value === "") return "";
  const date = readDate(value);
  if (!date) return "";
  return (
    `${String(date.getFullYear()).padStart(4, "0")}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}` +
    `T${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`
  );
}

/** The stored form of a date-time input's value: UTC ISO text with milliseconds; now when absent. */
export function toIsoString(value: DateValue): string {
  if (value === null || value === undefined || value === "") return new Date().toISOString();
  return new Date(value).toISOString();
}

/** "First Last", trimmed, so a missing half leaves no stray blank. */
export function fullName(person: { firstName?: string | null; lastName?: string | null }): string {
  return `${person.firstName ?? ""} ${person.lastName ?? ""}`.trim();
}

const KIB = 1024;
const MIB = 1024 * 1024;

/** A size in bytes as B, KB (one decimal) or MB (one decimal); "" when unknown. */
export function formatFileSize(bytes: number | null | undefined): string {
  if (bytes === null || bytes === undefined) return "";
  if (bytes < KIB) return `${bytes} B`;
  if (bytes < MIB) return `${(bytes / KIB).toFixed(1)} KB`;
  return `${(bytes / MIB).toFixed(1)} MB`;
}
