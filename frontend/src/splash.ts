/** After the bar runs to its end, the splash starts to fade... */
export const SPLASH_FADE_DELAY_MS = 320;
/** ...and leaves the document before its 0.6 s fade has run its course. */
export const SPLASH_REMOVE_DELAY_MS = 420;

/** Runs the splash's bar to the end, fades it out and removes it. */
export function dismissSplash(): void {
  const splash = document.getElementById("splash");
  if (!splash) return;
  const fill = document.getElementById("splash-bar-fill");
  if (fill) {
    // The bar's keyframe animation holds its width and would override an
    // inline width: freeze the bar where it stands, then run it to the end.
    const width = getComputedStyle(fill).width;
    fill.style.animation = "none";
    fill.style.width = width;
    void fill.offsetWidth;
    fill.style.transition = "width 0.3s ease";
    fill.style.width = "100%";
  }
  setTimeout(() => {
    splash.classList.add("fade-out");
    setTimeout(() => splash.remove(), SPLASH_REMOVE_DELAY_MS);
  }, SPLASH_FADE_DELAY_MS);
}
