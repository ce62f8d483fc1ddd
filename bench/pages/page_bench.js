// Page benchmark: the real window on a seeded database next to the same window on an empty one,
// measured alternately in one run.
//
//   node bench/pages/page_bench.js --seeded FOLDER [--samples N] [--command-ms NAME=MS,...]
//   node bench/pages/page_bench.js --seeded FOLDER --search-load [--samples N]
//
// FOLDER holds a seeded lumevrin.db (bench/run.sh seeds it). The program is $LUMEVRIN_BINARY
// (else build/src/lumevrin), started under WebDriver as the end-to-end tests start it; run it
// under xvfb-run. --command-ms gives the commands' own times (from lumevrin_latency) for the
// transfer lines. --search-load measures instead, in the seeded window alone, the search against a
// one-row read while the page holds the lists (search_load.js).
import fs from "node:fs";
import path from "node:path";
import { App, makeUserFolders, removeFolders } from "../../tests/e2e/harness.js";
import { CLICK_TO_CONTENT, KEYSTROKE_TO_DROPDOWN, TRANSFER } from "./in_page.js";
import { LOADING, PAGES, SEARCH, START_PATH, TRANSFERS } from "./pages.js";
import { webProcessRssMiB } from "./processes.js";
import { searchLoad } from "./search_load.js";

const TIMEOUT_MS = 10000;

function options(argv) {
  const result = { samples: 5, commandMs: {} };
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === "--search-load") {
      result.searchLoad = true;
      i--;
    } else if (flag === "--seeded") result.seeded = value;
    else if (flag === "--samples") result.samples = Number(value);
    else if (flag === "--command-ms") {
      for (const pair of value.split(",").filter(Boolean)) {
        const [name, ms] = pair.split("=");
        result.commandMs[name] = Number(ms);
      }
    } else throw new Error(`unknown option ${flag}`);
  }
  if (!result.seeded) throw new Error("--seeded FOLDER is required");
  return result;
}

async function launch(databaseFile) {
  const folders = makeUserFolders();
  if (databaseFile) {
    fs.mkdirSync(folders.appConfig, { recursive: true });
    fs.copyFileSync(databaseFile, path.join(folders.appConfig, "lumevrin.db"));
  }
  const app = await App.launch(folders);
  await app.waitForApp();
  await app.session.setTimeouts({ script: TIMEOUT_MS + 5000 });
  return app;
}

// Reloads the page on the start page and lets its first queries settle, so that the sample
// starts from a cold query cache and a quiet page.
async function startFresh(app) {
  await app.session.navigate(`lumevrin://localhost${START_PATH}`);
  await app.waitForApp();
  await app.session.executeAsync("const done = arguments[0]; setTimeout(done, 400);");
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor(sorted.length / 2)];
};
const format = (ms) => (Number.isFinite(ms) ? ms.toFixed(0) : "-");

// Samples `measure` on both windows in turn; answers the medians and the first error of each.
async function alternate(apps, samples, measure) {
  const figures = { seeded: [], empty: [] };
  const errors = {};
  for (let i = 0; i < samples; i++) {
    for (const kind of ["seeded", "empty"]) {
      const answer = await measure(apps[kind], kind, i);
      if (answer.error) errors[kind] ??= answer.error;
      else figures[kind].push(answer.ms);
    }
    // A page that draws nothing on either database (not built yet) is not worth more samples.
    if (i === 0 && errors.seeded && errors.empty) break;
  }
  return { seeded: median(figures.seeded), empty: median(figures.empty), errors };
}

function line(label, result, target) {
  const ratio = result.seeded / result.empty;
  const verdict = Number.isFinite(ratio) ? (ratio <= target ? "met" : "MISSED") : "-";
  const note = Object.entries(result.errors)
    .map(([kind, error]) => `${kind}: ${error}`)
    .join("; ");
  console.log(
    `${label.padEnd(30)} ${format(result.seeded).padStart(10)} ${format(result.empty).padStart(10)} ` +
      `${(Number.isFinite(ratio) ? ratio.toFixed(2) + "x" : "-").padStart(8)}  <=${target}x ${verdict}${note ? "  (" + note + ")" : ""}`,
  );
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Long enough for the engine to collect what the last step left behind.
const SETTLE_MS = 5000;

// From the dashboard the window opens on, opens the pages that keep `list_persons` and
// `list_actions` in the page's query cache, then leaves for the start page by the sidebar (the
// cache keeps them), letting the page settle after each.
async function holdLists(app) {
  for (const href of ["/people", "/actions", START_PATH]) {
    const page = PAGES.find((entry) => entry.href === href);
    if (page) {
      const drawn = await app.session.executeAsync(CLICK_TO_CONTENT, href, page.content.seeded, LOADING, TIMEOUT_MS * 3);
      if (drawn.error) return drawn.error;
    } else await app.session.execute(`document.querySelector('aside a[href="${href}"]').click();`);
    await sleep(SETTLE_MS);
  }
  return null;
}

// The web process's memory on a page that holds the two lists, and on the empty database's page
// at rest; measured first, while neither window has done anything else.
async function memory(apps) {
  await apps.empty.session.execute(`document.querySelector('aside a[href="${START_PATH}"]').click();`);
  await sleep(SETTLE_MS);
  const empty = webProcessRssMiB(apps.empty.driver.process.pid);
  const error = await holdLists(apps.seeded);
  return { empty, held: webProcessRssMiB(apps.seeded.driver.process.pid), error };
}

// The held lists' RSS against the empty database's plus four times the JSON held.
function memoryLine({ empty, held, error }, replyBytes) {
  const bytes = TRANSFERS.reduce((sum, command) => sum + (replyBytes[command] ?? NaN), 0);
  const target = empty + (4 * bytes) / 2 ** 20;
  console.log(
    `\nweb process RSS: empty database ${format(empty)} MiB; holding ${TRANSFERS.join(" + ")} ` +
      `(${(bytes / 1e6).toFixed(1)} MB of JSON) ${format(held)} MiB` +
      `  <= ${format(target)} MiB (empty + 4x the JSON) ${Number.isFinite(held / target) ? (held <= target ? "met" : "MISSED") : "-"}` +
      (error ? `  (${error})` : ""),
  );
}

async function transfers(app, samples, commandMs) {
  const replyBytes = {};
  console.log(
    `\n${"reply (seeded, one window)".padEnd(30)} ${"MB".padStart(6)} ${"page ms".padStart(8)} ${"command".padStart(8)} ` +
      `${"parse".padStart(8)} ${"ratio".padStart(7)}  target`,
  );
  for (const command of TRANSFERS) {
    const runs = [];
    for (let i = 0; i < samples; i++) {
      const answer = await app.session.executeAsync(TRANSFER, command);
      if (answer.error) {
        console.log(`${command.padEnd(30)} ${answer.error}`);
        break;
      }
      runs.push(answer);
    }
    if (runs.length === 0) continue;
    replyBytes[command] = runs[0].chars;
    const page = median(runs.map((run) => run.ms));
    const parse = median(runs.map((run) => run.parseMs));
    const own = commandMs[command];
    const ratio = own === undefined ? NaN : page / (own + parse);
    console.log(
      `${command.padEnd(30)} ${(runs[0].chars / 1e6).toFixed(1).padStart(6)} ${format(page).padStart(8)} ` +
        `${format(own).padStart(8)} ${format(parse).padStart(8)} ${(Number.isFinite(ratio) ? ratio.toFixed(2) + "x" : "-").padStart(7)}  ` +
        `<=1.3x of command + parse ${Number.isFinite(ratio) ? (ratio <= 1.3 ? "met" : "MISSED") : "-"}`,
    );
  }
  return replyBytes;
}

async function main() {
  const { seeded, samples, commandMs, searchLoad: searchOnly } = options(process.argv.slice(2));
  const databaseFile = path.join(seeded, "lumevrin.db");
  const apps = {};
  try {
    if (searchOnly) {
      apps.seeded = await launch(databaseFile);
      await searchLoad(apps.seeded, { rounds: samples * 8, loadedRounds: samples });
      return;
    }
    apps.seeded = await launch(databaseFile);
    apps.empty = await launch(null);
    const rss = await memory(apps);

    console.log(`${"median ms (alternate samples)".padEnd(30)} ${"seeded".padStart(10)} ${"empty".padStart(10)} ${"ratio".padStart(8)}  target`);
    for (const page of PAGES) {
      const result = await alternate(apps, samples, async (app, kind) => {
        await startFresh(app);
        return app.session.executeAsync(CLICK_TO_CONTENT, page.href, page.content[kind], LOADING, TIMEOUT_MS);
      });
      line(`click -> ${page.name}`, result, 2);
    }
    await Promise.all(Object.values(apps).map(startFresh));
    const search = await alternate(apps, samples, (app, kind, i) =>
      app.session.executeAsync(KEYSTROKE_TO_DROPDOWN, SEARCH.queries[i % SEARCH.queries.length], SEARCH, TIMEOUT_MS),
    );
    line("keystroke -> search dropdown", search, 1.5);

    const replyBytes = await transfers(apps.seeded, samples, commandMs);
    memoryLine(rss, replyBytes);
  } finally {
    for (const app of Object.values(apps)) {
      await app.close().catch(() => {});
      await removeFolders(app.folders);
    }
  }
}

main().catch((error) => {
  console.error(`page benchmark failed: ${error.message}`);
  process.exit(1);
});
