// Search against a one-row read, through the page, in a window that holds the lists as a user's
// tour of the pages leaves them; and the web process's memory from start-up on.
//
// Started by page_bench.js --search-load. The window starts on the seeded database and its first
// content (the dashboard) is awaited; each page is then opened from the sidebar (the web
// process's RSS noted after each); then global_search and get_person are called alternately
// through the page's command client, first one at a time, then each right behind a list command
// still in flight. The RSS is sampled throughout: its peak and its final value are printed.
import { CLICK_TO_CONTENT, PERSON_IDS, REPLY_CHARS, SEARCH_AGAINST_GET } from "./in_page.js";
import { LOADING, PAGES } from "./pages.js";
import { webProcessRssMiB } from "./processes.js";

// The latency benchmark's search mix as the search box sends it (two characters or more): common
// and rare names, two and more letters, typed wildcards, accented letters in either case, a name
// that is nobody's.
const MIX = ["mar", "ma", "él", "élo", "ÉLODIE", "dupont", "%a", "_e", "Frédéric Mor", "zzqxw"];
const ID_QUERIES = ["zo", "mar", "ber", "lu", "ch", "ro"];
const LOADS = ["list_persons", "list_actions"];
const RATIO_TARGET = 10;
const RSS_TARGET_MIB = 2048;
const PAGE_TIMEOUT_MS = 120000;

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const format = (value) => (Number.isFinite(value) ? value.toFixed(value < 10 ? 1 : 0) : "-");

// Samples the web process's RSS every 200 ms; `phase` names what the page is doing, and each
// phase keeps its own peak.
function rssSampler(driverPid) {
  const sampler = { phase: "start-up", peaks: new Map() };
  const sample = () => {
    const rss = webProcessRssMiB(driverPid);
    if (!(rss <= (sampler.peaks.get(sampler.phase) ?? -1))) sampler.peaks.set(sampler.phase, rss);
    return rss;
  };
  const timer = setInterval(sample, 200);
  sampler.now = sample;
  sampler.peak = () => Math.max(...sampler.peaks.values());
  sampler.stop = () => clearInterval(timer);
  return sampler;
}

async function inPage(app, script, ...args) {
  const answer = await app.session.executeAsync(script, ...args);
  if (answer.error) throw new Error(answer.error);
  return answer;
}

function timesLine(label, times) {
  const [search, get] = [times.global_search, times.get_person];
  const ratio = percentile(search, 95) / percentile(get, 95);
  const slowest = Object.entries(times.byQuery)
    .map(([query, ms]) => [query, percentile(ms, 50)])
    .sort((a, b) => b[1] - a[1])
    .slice(0, 3)
    .map(([query, ms]) => `"${query}" ${format(ms)}`)
    .join(", ");
  console.log(
    `${label.padEnd(34)} ${format(percentile(search, 50)).padStart(7)} ${format(percentile(search, 95)).padStart(7)} ` +
      `${format(percentile(get, 50)).padStart(7)} ${format(percentile(get, 95)).padStart(7)} ${(format(ratio) + "x").padStart(7)}  ` +
      `<=${RATIO_TARGET}x ${ratio <= RATIO_TARGET ? "met" : "MISSED"}  (${search.length} + ${get.length} calls; ` +
      `search p95 / get p50 ${format(percentile(search, 95) / percentile(get, 50))}x; slowest queries, p50: ${slowest})`,
  );
}

export async function searchLoad(app, { rounds, loadedRounds }) {
  const sampler = rssSampler(app.driver.process.pid);
  try {
    await app.session.setTimeouts({ script: 600000 });
    const started = Date.now();
    await app.session.waitFor(
      `return !!document.querySelector(${JSON.stringify(PAGES.find((page) => page.name === "dashboard").content.seeded[0])}) && !document.querySelector(${JSON.stringify(LOADING)})`,
      { timeout: 600000, message: "the dashboard's first content" },
    );
    console.log(`start-up: dashboard drawn ${format(Date.now() - started)} ms after the page mounted; web process ${format(sampler.now())} MiB`);

    console.log(`${"page opened from the sidebar".padEnd(34)} ${"ms".padStart(7)} ${"RSS MiB".padStart(8)} ${"peak".padStart(7)}`);
    for (const page of PAGES) {
      sampler.phase = `open ${page.name}`;
      const answer = await app.session.executeAsync(CLICK_TO_CONTENT, page.href, page.content.seeded, LOADING, PAGE_TIMEOUT_MS);
      // The page's own work after its first rows (search texts prepared in slices) settles first.
      await app.session.executeAsync("const done = arguments[0]; setTimeout(done, 1000);");
      const rss = sampler.now();
      console.log(`${page.name.padEnd(34)} ${(answer.error ?? format(answer.ms)).padStart(7)} ${format(rss).padStart(8)} ${format(sampler.peaks.get(sampler.phase)).padStart(7)}`);
    }

    sampler.phase = "search and get_person";
    const { ids } = await inPage(app, PERSON_IDS, ID_QUERIES);
    if (ids.length === 0) throw new Error("no person found to read");
    console.log(
      `\n${"through the page, ms".padEnd(34)} ${"srch50".padStart(7)} ${"srch95".padStart(7)} ${"get50".padStart(7)} ${"get95".padStart(7)} ` +
        `${"p95/p95".padStart(7)}  target`,
    );
    timesLine("one call at a time", (await inPage(app, SEARCH_AGAINST_GET, MIX, ids, rounds, null)).times);
    for (const load of LOADS) {
      sampler.phase = `search behind ${load}`;
      timesLine(`behind ${load} in flight`, (await inPage(app, SEARCH_AGAINST_GET, MIX, ids, loadedRounds, load)).times);
    }
    const final = sampler.now();
    sampler.stop();
    const peak = sampler.peak();
    console.log(`\nweb process RSS peaks, MiB: ${[...sampler.peaks].map(([phase, rss]) => `${phase} ${format(rss)}`).join(", ")}`);
    console.log(`web process RSS: peak ${format(peak)} MiB, final ${format(final)} MiB  <= ${RSS_TARGET_MIB} MiB ${peak <= RSS_TARGET_MIB ? "met" : "MISSED"}`);
    const { chars } = await inPage(app, REPLY_CHARS, ["list_persons", "list_companies", "list_actions", "list_projects", "dashboard_stats"]);
    console.log(`replies as JSON text, MB: ${Object.entries(chars).map(([command, length]) => `${command} ${(length / 1e6).toFixed(1)}`).join(", ")}`);
  } finally {
    sampler.stop();
  }
}
