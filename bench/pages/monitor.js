// Scripts for the tour (tour.js), run inside the window. The monitor is a short timer that
// notes how late it fires: a task that holds the page's thread delays it by as long. Every
// delay over a few milliseconds is kept with its start, and the tour marks where each step
// begins, so a step's figure is the longest hold that began during it, whenever it is read.

const TICK_MS = 10;
// Delays shorter than this are timer jitter, not work.
const NOTED_MS = 5;
// A step is over once no hold longer than BUSY_MS has begun for QUIET_MS.
const BUSY_MS = 50;
const QUIET_MS = 600;

// Installs the monitor once, on the program's own page only (a script run on the blank page
// before the first navigation would be lost with it). The first step begins with the first
// content (`contentSelector` in the page): the work of loading and mounting the page before it
// is not counted, a hold that draws the content counts from the moment the content is there.
// Answers { installed, at, contentBefore } with `at` on the wall clock, so the caller can tell
// how long the script waited to run.
export const INSTALL = `
  const [contentSelector, firstStep] = arguments;
  if (location.protocol !== "lumevrin:") return { installed: false };
  if (!window.__tour) {
    const tour = { holds: [], marks: [], firstStep, expected: performance.now() + ${TICK_MS} };
    const tick = () => {
      const now = performance.now();
      const late = now - tour.expected;
      if (late > ${NOTED_MS}) tour.holds.push([tour.expected, late]);
      tour.expected = now + ${TICK_MS};
      setTimeout(tick, ${TICK_MS});
    };
    setTimeout(tick, ${TICK_MS});
    tour.mark = (name) => tour.marks.push([name, performance.now()]);
    // The current hold, if the thread is held right now (the timer is overdue): it counts up to now.
    tour.allHolds = () => {
      const late = performance.now() - tour.expected;
      return late > ${NOTED_MS} ? [...tour.holds, [tour.expected, late]] : tour.holds;
    };
    // The longest hold that began during each marked step; for the first, also the part after
    // the first content of a hold that began before it.
    tour.longestByStep = () => {
      const holds = tour.allHolds();
      return tour.marks.map(([name, start], index) => {
        const end = index + 1 < tour.marks.length ? tour.marks[index + 1][1] : Infinity;
        let longest = 0;
        for (const [begun, held] of holds) {
          const counted = begun >= start ? held : index === 0 ? begun + held - start : 0;
          if (begun < end && counted > longest) longest = counted;
        }
        return { name, held: longest };
      });
    };
    tour.contentBefore = !!document.querySelector(contentSelector);
    if (tour.contentBefore) tour.mark(firstStep);
    else {
      const observer = new MutationObserver(() => {
        if (!document.querySelector(contentSelector)) return;
        observer.disconnect();
        tour.mark(firstStep);
      });
      observer.observe(document, { childList: true, subtree: true });
    }
    window.__tour = tour;
  }
  return { installed: true, at: performance.timeOrigin + performance.now(), contentBefore: window.__tour.contentBefore };
`;

// One step: marks it, runs its act, waits until its content is drawn (the time to that is the
// step's `ms`), then until the page is quiet: no hold over `busyMs` for `quietMs`, no loading
// indicator in the main area. Answers { ms } or { error }.
//   act: { click: selector } | { clickIcon: [selector, iconClass] } | { clickText: [selector, text] }
//        | { type: [selector, text] } | { clear: selector } | { pause: ms } (nothing done: time
//        passes, lists go stale) | { done: quietMs } (the act ran before: see MARK) | null
export const STEP = `
  const [name, act, content, loading, timeoutMs, done] = arguments;
  const tour = window.__tour;
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const setValue = (field, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, value);
    field.dispatchEvent(new Event("input", { bubbles: true }));
  };
  const find = (selector) => {
    const element = document.querySelector(selector);
    if (!element) throw new Error("nothing matches " + selector);
    return element;
  };
  const present = () => (content.length === 0 ? true : content.some((selector) => [...document.querySelectorAll(selector)].some((element) => !before.has(element))));
  const before = new Set(content.flatMap((selector) => [...document.querySelectorAll(selector)]));
  (async () => {
    const deadline = performance.now() + timeoutMs;
    // The first step is marked by its content; a step whose act ran before is marked already.
    if (name !== tour.firstStep && !act?.done) tour.mark(name);
    const started = performance.now();
    if (act?.click) find(act.click).click();
    else if (act?.clickIcon) {
      const [selector, icon] = act.clickIcon;
      const button = [...document.querySelectorAll(selector)].find((element) => element.querySelector("svg." + icon));
      if (!button) throw new Error("no button with the icon " + icon);
      button.click();
    } else if (act?.type) {
      const field = find(act.type[0]);
      field.focus();
      // A quick typist: a letter every 120 ms, each after the page has drawn the last.
      for (let i = 1; i <= act.type[1].length; i++) {
        setValue(field, act.type[1].slice(0, i));
        await afterPaint();
        await wait(120);
      }
    } else if (act?.clickText) {
      const [selector, text] = act.clickText;
      // The sorted column's header also shows its arrow.
      const element = [...document.querySelectorAll(selector)].find((candidate) => candidate.innerText.replace(/[▲▼]/g, "").trim() === text);
      if (!element) throw new Error("no " + selector + " reading " + text);
      element.click();
    } else if (act?.pause) await wait(act.pause);
    else if (act?.clear) setValue(find(act.clear), "");
    while (!(present() && !document.querySelector(loading))) {
      if (performance.now() > deadline) return done({ error: "no content" });
      await wait(20);
    }
    await afterPaint();
    const ms = performance.now() - started;
    // Quiet: the page has answered its timer on time for a while.
    for (;;) {
      const last = tour.allHolds().filter(([, held]) => held > ${BUSY_MS}).at(-1);
      const sinceBusy = last ? performance.now() - (last[0] + last[1]) : Infinity;
      const quietMs = act?.done ?? ${QUIET_MS};
      if (sinceBusy >= quietMs && performance.now() - started >= quietMs && !document.querySelector(loading)) break;
      if (performance.now() > deadline) return done({ ms, error: "never quiet" });
      await wait(50);
    }
    done({ ms });
  })().catch((error) => done({ error: String(error?.message ?? error) }));
`;

// Marks a step whose act the driver does (a drag), and answers the id of the first card in
// `from`, the one to drag.
export const MARK = `
  const [name, from] = arguments;
  window.__tour.mark(name);
  return document.querySelector(from + " [data-action-id]")?.dataset.actionId ?? null;
`;

export const LONGEST_BY_STEP = "return window.__tour ? window.__tour.longestByStep() : null;";
