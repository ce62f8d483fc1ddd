// The focus around a record that goes from a list: its place passes to the record shown next to
// it, or to the page's heading when none is left.

import { focusPageHeading } from "./pageFocus";

// The element of a listed record (a table row, a board's card) carries `data-record-id`.
const LISTED_RECORD = "data-record-id";

const FOCUSABLE = 'a[href], button:not([tabindex="-1"]), input';

const listed = (id: string) => document.querySelector(`[${LISTED_RECORD}="${id.replace(/["\\]/g, "\\$&")}"]`);

// A record's place in its list: its table row, or the windowed row that holds its card.
const placeOf = (element: Element) => element.closest("[data-index]") ?? element;

const recordIn = (place: Element | null) =>
  place?.matches(`[${LISTED_RECORD}]`) ? place : (place?.querySelector(`[${LISTED_RECORD}]`) ?? null);

/**
 * The record shown after the record `id` in its list, else the one before it; null when it is
 * alone or not shown. Read before the record goes: once the list is drawn again it has no place.
 */
export function neighbourOf(id: string): string | null {
  const element = listed(id);
  if (!element) return null;
  const place = placeOf(element);
  const next = recordIn(place.nextElementSibling) ?? recordIn(place.previousElementSibling);
  return next?.getAttribute(LISTED_RECORD) ?? null;
}

/** Focuses the first control of the record `id` (its name's link), else the page's heading. */
export function focusListed(id: string | null) {
  const target = id === null ? null : listed(id)?.querySelector<HTMLElement>(FOCUSABLE);
  if (target) target.focus();
  else focusPageHeading();
}
