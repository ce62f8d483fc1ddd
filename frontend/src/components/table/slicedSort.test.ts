import { describe, expect, it } from "vitest";
import { sortInSlices } from "./slicedSort";

/** Runs every slice at once, counting them. */
function runAll(values: string[], sliceMs = 0.001) {
  const compare = (a: number, b: number) => (values[a] < values[b] ? -1 : values[a] > values[b] ? 1 : a - b);
  const queue: (() => void)[] = [];
  let result: number[] | null = null;
  sortInSlices(values.length, compare, (order) => (result = order), { sliceMs, schedule: (next) => queue.push(next) });
  let slices = 0;
  while (queue.length > 0) {
    queue.shift()!();
    slices++;
  }
  return { result, slices, expected: values.map((_, index) => index).sort(compare) };
}

describe("sortInSlices", () => {
  it.each([
    ["nothing", 0],
    ["one", 1],
    ["under a chunk", 1000],
    ["a chunk and a bit", 2049],
    ["many chunks, an odd run left over", 20_001],
  ])("gives the order of one stable sort for %s", (_case, count) => {
    // Few distinct texts, so ties are many and stability shows.
    const values = Array.from({ length: count }, (_, index) => `v${(index * 7919) % 97}`);
    const { result, expected } = runAll(values);
    expect(result).toEqual(expected);
  });

  it("works in many short slices and stops when asked", () => {
    const values = Array.from({ length: 30_000 }, (_, index) => `name ${(index * 104729) % 30_011}`);
    expect(runAll(values).slices).toBeGreaterThan(10);

    const queue: (() => void)[] = [];
    let finished = false;
    // Slices far shorter than the sort, however fast the machine: the first cannot finish it.
    const stop = sortInSlices(values.length, (a, b) => a - b, () => (finished = true), {
      sliceMs: 0.001,
      schedule: (next) => queue.push(next),
    });
    queue.shift()!();
    stop();
    while (queue.length > 0) queue.shift()!();
    expect(finished).toBe(false);
  });
});
