// Scripts run inside the window (WebDriver's execute/async): each times one thing with the page's
// own clock and reports { ms } or { error }. "Drawn" is the end of the first frame painted after
// the content appeared: the next animation frame, then a task after it.

// timeUntil(ready, act, timeoutMs, missing, { atOnce }): runs act(), then answers { ms } at the end
// of the first frame drawn after ready() holds (checked at every change of the page, and at once
// after act() with atOnce), or { error: missing } after timeoutMs.
const TIME_UNTIL = `
  const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const timeUntil = (ready, act, timeoutMs, missing, { atOnce = false } = {}) => new Promise((resolve) => {
    let settled = false;
    const observer = new MutationObserver(() => { if (ready()) settle(true); });
    const timer = setTimeout(() => settle(false), timeoutMs);
    const started = performance.now();
    function settle(drawn) {
      if (settled) return;
      settled = true;
      observer.disconnect();
      clearTimeout(timer);
      if (!drawn) return resolve({ error: missing });
      afterPaint().then(() => resolve({ ms: performance.now() - started }));
    }
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, characterData: true });
    act();
    if (atOnce && ready()) settle(true);
  });
`;

// Clicks the menu entry `href` and waits until one of `selectors` matches an element that was
// not there before the click, with no loading indicator left.
export const CLICK_TO_CONTENT = `
  const [href, selectors, loading, timeoutMs, done] = arguments;
  ${TIME_UNTIL}
  const link = document.querySelector('aside a[href="' + href + '"]');
  if (!link) return done({ error: "no menu entry " + href });
  const before = new Set(selectors.flatMap((selector) => [...document.querySelectorAll(selector)]));
  const ready = () =>
    location.pathname === href && !document.querySelector(loading) &&
    selectors.some((selector) => [...document.querySelectorAll(selector)].some((element) => !before.has(element)));
  timeUntil(ready, () => link.click(), timeoutMs, "no content", { atOnce: true }).then(done);
`;

// Types the first letter of `query` untimed, then times the second keystroke to the dropdown
// drawn (its hits, or its "nothing found" line, with the field's spinner gone); clears the field.
export const KEYSTROKE_TO_DROPDOWN = `
  const [query, search, timeoutMs, done] = arguments;
  ${TIME_UNTIL}
  const field = document.querySelector(search.field);
  if (!field) return done({ error: "no search field" });
  const setValue = (value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, value);
    field.dispatchEvent(new Event("input", { bubbles: true }));
  };
  const ready = () => {
    const dropdown = document.querySelector(search.dropdown);
    return !!dropdown && !document.querySelector(search.busy) && !!dropdown.querySelector("button, p");
  };
  (async () => {
    field.focus();
    setValue(query.slice(0, 1));
    await afterPaint();
    const result = await timeUntil(ready, () => setValue(query), timeoutMs, "no dropdown");
    setValue("");
    await afterPaint();
    done(result);
  })().catch((error) => done({ error: String(error) }));
`;

// One call of `command` as the command client makes it (a delivery number registered with the
// bridge and posted with the call; the result taken from the bridge for an answer "#<id>:<scripts>", else
// JSON.parse of the answer), then, untimed, the same reply as text (a call without a number), and
// JSON.parse of that text alone.
export const TRANSFER = `
  const [command, done] = arguments;
  const bridge = window.__LUMEVRIN_IPC__;
  const post = (delivery) =>
    window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ command, args: {}, ...(delivery ? { delivery } : {}) }));
  const read = (answer, delivery) =>
    answer.startsWith("#") ? bridge.take(delivery, Number(answer.split(":")[1])) : JSON.parse(answer);
  (async () => {
    const delivery = 900000 + Math.floor(Math.random() * 1000);
    const started = performance.now();
    bridge.expect(delivery);
    const value = read(await post(delivery), delivery);
    const received = performance.now();
    const text = await post();
    const parsing = performance.now();
    JSON.parse(text);
    const parsed = performance.now();
    done({ ms: received - started, parseMs: parsed - parsing, chars: text.length, items: value.length });
  })().catch((error) => done({ error: String(error?.message ?? error) }));
`;

// call(command, args): one call as the page's command client makes it (a delivery number
// registered with the bridge before the call is posted; the result taken from the bridge for an
// answer "#<id>:<scripts>", which also reports a long list to the engine's collector as the
// page's calls do; else parsed from the answer's text).
const CALL = `
  const bridge = window.__LUMEVRIN_IPC__;
  let nextDelivery = 700000000 + Math.floor(Math.random() * 1e8);
  const call = async (command, args) => {
    const delivery = nextDelivery++;
    bridge.expect(delivery);
    const answer = await window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ command, args, delivery }));
    const marker = "#" + delivery + ":";
    if (typeof answer === "string" && answer.startsWith(marker)) return bridge.take(delivery, Number(answer.slice(marker.length)));
    bridge.release(delivery);
    return JSON.parse(answer);
  };
`;

// The persons among the hits of `queries`: ids a user reaches from the search.
export const PERSON_IDS = `
  const [queries, done] = arguments;
  ${CALL}
  (async () => {
    const ids = new Set();
    for (const query of queries) {
      for (const hit of await call("global_search", { query })) if (hit.entityType === "person") ids.add(hit.id);
    }
    done({ ids: [...ids] });
  })().catch((error) => done({ error: String(error?.message ?? error) }));
`;

// `rounds` rounds of global_search (the i-th query) and get_person (the i-th id), one call at a
// time, each timed from its post to its result in the page. With `load` (a command name), that
// command is posted just before each timed call and awaited after it: the timed call waits as a
// keystroke in the search box waits while a page's list loads.
export const SEARCH_AGAINST_GET = `
  const [queries, ids, rounds, load, done] = arguments;
  ${CALL}
  (async () => {
    const times = { global_search: [], get_person: [], byQuery: {} };
    for (let i = 0; i < rounds; i++) {
      const calls = [["global_search", { query: queries[i % queries.length] }], ["get_person", { id: ids[i % ids.length] }]];
      for (const [command, args] of i % 2 ? calls.reverse() : calls) {
        const loading = load ? call(load, {}) : null;
        const started = performance.now();
        await call(command, args);
        const ms = performance.now() - started;
        times[command].push(ms);
        if (args.query !== undefined) (times.byQuery[args.query] ??= []).push(ms);
        if (loading) await loading;
      }
    }
    done({ times });
  })().catch((error) => done({ error: String(error?.message ?? error) }));
`;

// The length of each command's answer as text (a call without a delivery number).
export const REPLY_CHARS = `
  const [commands, done] = arguments;
  (async () => {
    const chars = {};
    for (const command of commands) {
      chars[command] = (await window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ command, args: {} }))).length;
    }
    done({ chars });
  })().catch((error) => done({ error: String(error?.message ?? error) }));
`;
