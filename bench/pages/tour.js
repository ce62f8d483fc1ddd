// The page tour: the real window on each seeded database in turn (never two at once), driven as
// a user would (tour_steps.js), with the longest time the page's thread was held at each step
// and the web process's memory at the end.
//
//   node bench/pages/tour.js --seeded 10k=FOLDER[,30k-overdue=FOLDER...] [--runs N] [--step-timeout S]
//                            [--programs LABEL=PROGRAM,LABEL=PROGRAM] [--json FILE]
//
// Each FOLDER holds a seeded lumevrin.db (bench/run.sh seeds it); each run measures a fresh copy
// in fresh user folders. A label is the number of persons, with the data set's name after a dash
// when it is not the usual network. With --programs, each run tours every program in turn on the
// same database (two builds compared on a busy machine move alike), and each gets its tables.
// The program is $LUMEVRIN_BINARY (else build/src/lumevrin), started
// under WebDriver as the end-to-end tests start it; run it under xvfb-run. A step that does not
// end within the step time-out is noted as such; a page that then stops answering is closed and
// the program started again, and the tour goes on.
import fs from "node:fs";
import path from "node:path";
import { makeUserFolders, programEnv, programPath, removeFolders } from "../../tests/e2e/harness.js";
import { Driver } from "../../tests/e2e/webdriver.js";
import { dragOnto, release } from "../../tests/e2e/ui.js";
import { INSTALL, LONGEST_BY_STEP, MARK, STEP } from "./monitor.js";
import { LOADING, START_CONTENT, STEPS } from "./tour_steps.js";
import { descendantPids, webProcessRssMiB } from "./processes.js";

// The longest hold allowed per step, and the memory after the tour, by database size.
const HOLD_TARGET_MS = [
  [10000, 150],
  [30000, 400],
];
const RSS_TARGET_MIB = { 30000: 600 };
const OPEN_RATIO_TARGET = 3.5;

function options(argv) {
  const result = { sizes: [], runs: 1, stepTimeoutS: 60, programs: [{ label: "", path: programPath }] };
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === "--seeded") {
      for (const pair of value.split(",").filter(Boolean)) {
        const [label, folder] = pair.split("=");
        result.sizes.push({ label, folder, persons: personsOf(label) });
      }
    } else if (flag === "--programs") {
      result.programs = value
        .split(",")
        .filter(Boolean)
        .map((pair) => {
          const [label, program] = pair.split("=");
          return { label, path: path.resolve(program) };
        });
    } else if (flag === "--json") result.json = value;
    else if (flag === "--runs") result.runs = Number(value);
    else if (flag === "--step-timeout") result.stepTimeoutS = Number(value);
    else throw new Error(`unknown option ${flag}`);
  }
  if (result.sizes.length === 0) throw new Error("--seeded LABEL=FOLDER is required");
  return result;
}

function personsOf(label) {
  const match = /^(\d+)([kK]?)(-[a-z]+)?$/.exec(label);
  return match ? Number(match[1]) * (match[2] ? 1000 : 1) : NaN;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A WebDriver call that may never answer (a frozen page): settles with { timedOut } instead.
async function within(ms, promise) {
  let timer;
  const late = new Promise((resolve) => {
    timer = setTimeout(() => resolve({ timedOut: true }), ms);
  });
  try {
    return await Promise.race([promise.then((value) => ({ value }), (error) => ({ error })), late]);
  } finally {
    clearTimeout(timer);
  }
}

// Starts the program on `folders` and installs the monitor as soon as the program's page can
// run a script. Answers the window and what the start-up step needs.
async function launch(program, folders, firstStep, stepTimeoutMs) {
  const driver = await Driver.start(programEnv(folders));
  const window = { driver, folders };
  window.session = await driver.newSession(program);
  await window.session.setTimeouts({ script: stepTimeoutMs + 5000 });
  const deadline = Date.now() + stepTimeoutMs;
  for (;;) {
    const asked = Date.now();
    const answer = await within(stepTimeoutMs, window.session.execute(INSTALL, START_CONTENT, firstStep));
    if (answer.value?.installed) {
      window.installWaitMs = answer.value.at - asked;
      window.contentBefore = answer.value.contentBefore;
      return window;
    }
    if (Date.now() > deadline) throw new Error("the program's page never ran the monitor");
    await sleep(20);
  }
}

async function close(window) {
  // Closing through WebDriver needs a page that answers; what is left goes by its id.
  const started = descendantPids(window.driver.process.pid);
  await within(10000, window.session.end());
  await within(10000, window.driver.stop());
  for (const pid of started) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // already gone
    }
  }
}

// A step in the page (STEP); a drag is done by the driver's pointer between the step's mark and
// the page's wait for quiet, with the dropped card in its new column as the content.
async function runStep(window, step, stepTimeoutMs) {
  if (!step.drag) return window.session.executeAsync(STEP, step.name, step.act, step.content, LOADING, stepTimeoutMs);
  const { from, to, quietMs } = step.drag;
  const id = await window.session.execute(MARK, step.name, from);
  if (!id) return { error: `no card in ${from}` };
  await dragOnto(window, `${from} [data-action-id="${id}"]`, to);
  await release(window);
  await window.session.waitFor(`return !!document.querySelector('${to} [data-action-id="${id}"]')`, {
    timeout: stepTimeoutMs,
    message: "the dropped card in its new column",
  });
  return window.session.executeAsync(STEP, step.name, { done: quietMs }, [], LOADING, stepTimeoutMs);
}

const START_UP = { name: "start-up: dashboard", act: null, content: START_CONTENT };

// One run of the tour on a fresh copy of the database. A page that stops answering is closed and
// the program started again on the same folders (the same database, the same remembered
// choices), and the tour goes on with the next step.
async function tour(program, databaseFile, stepTimeoutS) {
  const stepTimeoutMs = stepTimeoutS * 1000;
  const folders = makeUserFolders();
  fs.mkdirSync(folders.appConfig, { recursive: true });
  fs.copyFileSync(databaseFile, path.join(folders.appConfig, "lumevrin.db"));
  const run = { steps: [], frozen: [], rssAtFreeze: NaN };
  const held = new Map();
  let window = await launch(program, folders, START_UP.name, stepTimeoutMs);
  run.installWaitMs = window.installWaitMs;
  run.contentBefore = window.contentBefore;
  try {
    const steps = [START_UP, ...STEPS];
    for (let index = 0; index < steps.length; index++) {
      const step = steps[index];
      const outcome = await within(stepTimeoutMs + 10000, runStep(window, step, stepTimeoutMs));
      const note = outcome.timedOut ? `no answer in ${stepTimeoutS} s` : (outcome.error?.message ?? outcome.value?.error);
      // The web process's memory after each step shows which step leaves memory behind.
      const rss = webProcessRssMiB(window.driver.process.pid);
      run.steps.push({ name: step.name, page: step.page, ms: outcome.value?.ms ?? NaN, note, rss });
      const longest = await within(stepTimeoutMs, window.session.execute(LONGEST_BY_STEP));
      for (const { name, held: ms } of longest.value ?? []) held.set(name, ms);
      if (!longest.value) {
        // The page does not answer: note it, and carry on in a new window.
        run.frozen.push(step.name);
        run.rssAtFreeze = Math.max(webProcessRssMiB(window.driver.process.pid), run.rssAtFreeze || 0);
        held.set(step.name, Infinity);
        await close(window);
        const restart = `(start again after "${step.name}")`;
        window = await launch(program, folders, restart, stepTimeoutMs);
        steps.splice(index + 1, 0, { ...START_UP, name: restart });
      }
    }
    run.rss = webProcessRssMiB(window.driver.process.pid);
  } finally {
    await close(window);
    await removeFolders(folders);
  }
  for (const step of run.steps) step.heldMs = held.get(step.name) ?? NaN;
  return run;
}

const median = (values) => {
  const sorted = values.filter((value) => !Number.isNaN(value)).sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor(sorted.length / 2)];
};
const format = (value) => (Number.isFinite(value) ? value.toFixed(0) : value === Infinity ? "frozen" : "-");
const verdict = (value, target) => (target === undefined || Number.isNaN(value) || value === -Infinity ? "" : value <= target ? "met" : "MISSED");
const holdTarget = (persons) => HOLD_TARGET_MS.find(([size]) => size === persons)?.[1];

function printSize(size, runs) {
  const target = holdTarget(size.persons);
  console.log(
    `${"step (median of " + runs.length + " run" + (runs.length > 1 ? "s" : "") + ")"}`.padEnd(44) +
      `${"held ms".padStart(9)} ${"worst".padStart(7)} ${"done ms".padStart(8)} ${"MiB".padStart(6)}  ${target ? "held <= " + target + " ms" : ""}`,
  );
  const names = runs[0].steps.map((step) => step.name);
  for (const name of names) {
    const samples = runs.map((run) => run.steps.find((step) => step.name === name)).filter(Boolean);
    const held = median(samples.map((step) => step.heldMs));
    const worst = Math.max(...samples.map((step) => step.heldMs).filter((value) => !Number.isNaN(value)), -Infinity);
    const notes = [...new Set(samples.map((step) => step.note).filter(Boolean))].join("; ");
    console.log(
      `${name.padEnd(44)}${format(held).padStart(9)} ${format(worst).padStart(7)} ${format(median(samples.map((step) => step.ms))).padStart(8)} ` +
        `${format(median(samples.map((step) => step.rss))).padStart(6)}  ` +
        `${verdict(worst, target)}${notes ? "  (" + notes + ")" : ""}`,
    );
  }
  for (const [index, run] of runs.entries()) {
    const where = run.contentBefore
      ? `the monitor began after the first content (its script waited ${format(run.installWaitMs)} ms)`
      : "the monitor began before the first content";
    const frozen = run.frozen.map((name) => `the page stopped answering during "${name}" (web process ${format(run.rssAtFreeze)} MiB then)`);
    const memory = `web process ${format(run.rss)} MiB after the tour`;
    console.log(`run ${index + 1}: ${[where, memory, ...frozen].join("; ")}`);
  }
  const rss = Math.max(...runs.map((run) => run.rss ?? NaN));
  const rssTarget = RSS_TARGET_MIB[size.persons];
  console.log(
    `web process RSS after the tour: ${format(rss)} MiB (worst run)` +
      (rssTarget ? `  <= ${rssTarget} MiB ${verdict(rss, rssTarget)}` : ""),
  );
}

// Opening each page from the sidebar, the largest size against the smallest.
function printGrowth(bySize) {
  const [small, large] = [bySize[0], bySize.at(-1)];
  const openTime = (runs, name) => median(runs.map((run) => run.steps.find((step) => step.name === name)?.ms ?? NaN));
  console.log(
    `\n${"open from the sidebar, done ms".padEnd(44)}${small.size.label.padStart(9)} ${large.size.label.padStart(7)} ${"ratio".padStart(8)}  ratio <= ${OPEN_RATIO_TARGET}x`,
  );
  for (const step of STEPS.filter((entry) => entry.page)) {
    const [a, b] = [openTime(small.runs, step.name), openTime(large.runs, step.name)];
    const ratio = b / a;
    console.log(
      `${step.page.padEnd(44)}${format(a).padStart(9)} ${format(b).padStart(7)} ${(Number.isFinite(ratio) ? ratio.toFixed(2) + "x" : "-").padStart(8)}  ${verdict(ratio, OPEN_RATIO_TARGET)}`,
    );
  }
}

const load = () => fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

async function main() {
  const { sizes, runs, stepTimeoutS, programs, json } = options(process.argv.slice(2));
  const bySize = programs.map(() => []);
  for (const size of sizes) {
    const done = programs.map(() => []);
    for (let i = 0; i < runs; i++) {
      for (const [index, program] of programs.entries()) {
        done[index].push(await tour(program.path, path.join(size.folder, "lumevrin.db"), stepTimeoutS));
      }
    }
    for (const [index, program] of programs.entries()) {
      const which = program.label ? `, ${program.label} (${program.path})` : "";
      console.log(`\n== Page tour, ${size.label} persons${which} (load at the end: ${load()})`);
      printSize(size, done[index]);
      bySize[index].push({ size, runs: done[index] });
    }
    // Every run's figures, for whoever compares builds further (written after each size).
    if (json) fs.writeFileSync(json, JSON.stringify({ programs, bySize }, (key, value) => (value === Infinity ? "frozen" : value), 1));
  }
  for (const [index, program] of programs.entries()) {
    if (bySize[index].length < 2) continue;
    if (program.label) console.log(`\n== ${program.label}`);
    printGrowth(bySize[index]);
  }
}

main().catch((error) => {
  console.error(`page tour failed: ${error.stack ?? error.message}`);
  process.exit(1);
});
