import { useLayoutEffect, type RefObject } from "react";

/** The card's height, which the pages keep free at their bottom (updaterBanner.css). */
const HEIGHT_VARIABLE = "--updater-banner-height";

/**
 * Keeps the height of `card` in the page's style while it `shows`, as it changes (a failure's
 * text and log path make it taller). Measured before the card is first painted, so no control is
 * drawn under it even for a moment.
 */
export function useCardRoom(card: RefObject<HTMLElement | null>, shows: boolean) {
  useLayoutEffect(() => {
    const element = card.current;
    if (!shows || !element) return;
    const style = document.documentElement.style;
    const measure = () => style.setProperty(HEIGHT_VARIABLE, `${element.getBoundingClientRect().height}px`);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => {
      observer.disconnect();
      style.removeProperty(HEIGHT_VARIABLE);
    };
  }, [card, shows]);
}
