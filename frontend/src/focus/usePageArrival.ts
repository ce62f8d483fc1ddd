import { useLayoutEffect, useRef, type RefObject } from "react";
import { useLocation, useNavigationType } from "react-router";
import { focusHeadingOnceShown, focusLeftWithPage } from "./pageFocus";

/**
 * A new page shows from its top, whichever way it was opened.
 *
 * When another page opens from inside the page (a record's name in a list or on a record's page,
 * a dashboard tile, a search hit, "Retour", a delete from a record's page), its heading takes
 * the focus, which would otherwise fall to the document with the link that had it: a screen
 * reader reads the new page's title and Tab goes on from the top of its content.
 *
 * A page opened from the menu leaves the focus on the menu's link, where a desktop program's
 * navigation list keeps it so the next entry is one key away; the start-up address, which a
 * redirect replaces, takes nothing either. Only a new path counts: a page that changes its own
 * address's query or state keeps its focus.
 *
 * The focus moves as the new page is drawn (a layout effect, not a passive one, which may run a
 * moment after the page shows): a control of the new page that the user or an automation focuses
 * as soon as it shows keeps the focus rather than losing it to the heading a moment later.
 */
export function usePageArrival(page: RefObject<HTMLElement | null>) {
  const { pathname } = useLocation();
  const navigationType = useNavigationType();
  const shownPath = useRef(pathname);
  useLayoutEffect(() => {
    if (shownPath.current === pathname) return;
    shownPath.current = pathname;
    const element = page.current;
    // The page area scrolls for every page alike: a new page shows from its top, not as far
    // down as the one before was scrolled.
    if (element) element.scrollTop = 0;
    if (navigationType === "REPLACE" || !element || !focusLeftWithPage(element)) return;
    return focusHeadingOnceShown(element);
  }, [page, pathname, navigationType]);
}
