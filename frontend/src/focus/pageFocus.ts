// The page's heading as the place of the focus when what had it is gone: a page opened from a
// link inside another, a record deleted from its own page or from its list.

// The heading of every page (`PageHeader`): focusable by script only, so Tab never stops on it.
const PAGE_HEADING = "h1[tabindex]";

/** Focuses the page's heading (its title, which a screen reader announces with the page). */
export function focusPageHeading() {
  document.querySelector<HTMLElement>(PAGE_HEADING)?.focus();
}

/**
 * Focuses the heading inside `page` now, or as soon as it is drawn (a record's page shows it
 * once the record has arrived, the dashboard once its figures have). The wait ends without a
 * focus when anything takes the focus first (the user, or the page itself). Answers the stop.
 */
export function focusHeadingOnceShown(page: HTMLElement): () => void {
  const heading = () => page.querySelector<HTMLElement>(PAGE_HEADING);
  const shown = heading();
  if (shown) {
    shown.focus();
    return () => {};
  }
  const observer = new MutationObserver(() => {
    const drawn = heading();
    if (!drawn) return;
    stop();
    drawn.focus();
  });
  const stop = () => {
    observer.disconnect();
    document.removeEventListener("focusin", stop);
  };
  observer.observe(page, { childList: true, subtree: true });
  document.addEventListener("focusin", stop);
  return stop;
}

/**
 * Whether the focus fell to the page: the control that had it went from the document (a list
 * drew it anew, a card's buttons changed), or nothing ever took it.
 */
export function focusFellToPage(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body || active === document.documentElement || !active.isConnected;
}

/**
 * Whether the focus has left what the user acts on for the page `page`: it fell to the document
 * (the control that had it went with the old page) or stays on a control of the page's content,
 * which a new page reuses for other content. The menu, the search box and an open dialog keep it.
 */
export function focusLeftWithPage(page: HTMLElement): boolean {
  if (focusFellToPage()) return true;
  const active = document.activeElement!;
  return page.contains(active) && active.closest("dialog") === null;
}

/**
 * Focuses the page area, a Tab stop of its own: the place for the focus when the control it came
 * from to something outside the page (the update banner) is gone.
 */
export function focusPageArea() {
  document.querySelector<HTMLElement>("main[tabindex]")?.focus();
}
