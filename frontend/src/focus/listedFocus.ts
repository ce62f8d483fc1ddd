// The focus around a record that goes from a list: its place passes to the record shown next to
// it, or to the page's heading when none is left.

import { focusFellToPage, focusPageHeading } from "./pageFocus";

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

/**
 * Keeps the focus with the record `id` while its list draws it anew (an edit saved from its own
 * button `from` that moves it: a board's card to another column, a row to another place): when
 * the control holding the focus inside the record goes from the page (at once when the form
 * closes, or once the list is fetched again), the control at the same place in the record's new
 * element takes it (its first when it has fewer), else the page's heading.
 * `refetched` settles once the list has been fetched again. The watch ends once it has acted,
 * once the list has drawn what was fetched, the first time the focus leaves the record and the
 * open form (to another control, or to the page by a press on blank space), or on the answered
 * stop: it never acts on a change made later, such as cards drawn as a column scrolls.
 */
export function followListed(id: string, from: Element | null, refetched: Promise<unknown>): () => void {
  const placeIn = (element: Element | null, control: Element | null) =>
    Math.max(element && control ? [...element.querySelectorAll(FOCUSABLE)].indexOf(control) : 0, 0);
  const inRecordOrForm = (target: EventTarget | null) =>
    target instanceof Element && (listed(id)?.contains(target) || target.closest("dialog") !== null);
  const formOpen = () => document.querySelector("dialog[open]") !== null;
  // The place, among the record's controls, of the one the focus was last on.
  let place = placeIn(listed(id), from);
  let drawn = false;
  const onFocusIn = (event: FocusEvent) => {
    const target = event.target instanceof Element ? event.target : null;
    const element = listed(id);
    if (target && element?.contains(target)) {
      place = placeIn(element, target);
    } else if (!target?.closest("dialog")) {
      stop();
    }
  };
  const onPointerDown = (event: Event) => {
    if (!inRecordOrForm(event.target)) stop();
  };
  // A fall to the page fires no focus event. A control let go while still drawn (a press on blank
  // space, inside the record too) means the user left; one that goes with its element is the
  // redraw this watch is for. The window losing the focus keeps the control the active element.
  const onFocusOut = (event: FocusEvent) => {
    const left = event.target;
    if (event.relatedTarget !== null || !(left instanceof Element) || left.closest("dialog")) return;
    queueMicrotask(() => {
      if (left.isConnected && focusFellToPage()) stop();
    });
  };
  const observer = new MutationObserver(() => {
    // The form may still be open, its save button disabled while the update runs.
    if (formOpen()) return;
    if (!focusFellToPage()) {
      if (drawn) stop();
      return;
    }
    stop();
    const controls = [...(listed(id)?.querySelectorAll<HTMLElement>(FOCUSABLE) ?? [])];
    const target = controls[place] ?? controls[0];
    if (target) target.focus();
    else focusPageHeading();
  });
  const stop = () => {
    observer.disconnect();
    document.removeEventListener("focusin", onFocusIn);
    document.removeEventListener("focusout", onFocusOut);
    document.removeEventListener("pointerdown", onPointerDown, true);
  };
  // The fetched list reaches the page through the query layer's notices, a task or two after the
  // fetch answers, and is drawn at the latest by the next frame.
  const afterDrawn = () =>
    requestAnimationFrame(() =>
      setTimeout(() => {
        drawn = true;
        if (!formOpen()) stop();
      }, 0),
    );
  refetched.then(afterDrawn, afterDrawn);
  observer.observe(document.body, { childList: true, subtree: true });
  document.addEventListener("focusin", onFocusIn);
  document.addEventListener("focusout", onFocusOut);
  document.addEventListener("pointerdown", onPointerDown, true);
  return stop;
}
