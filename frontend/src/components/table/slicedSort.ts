/**
 * A stable sort of many positions done a few milliseconds at a time, one task after another, so
 * that no task holds the page long: runs of CHUNK positions are sorted first, then merged pairwise
 * until one run is left. `compare` must break ties itself (by position) for the order to be the
 * same as one sort of the whole.
 */

// A run sorted in one go: a few milliseconds of this engine's work on texts.
const CHUNK = 2048;

export interface SlicedSortOptions {
  /** The time one slice may take before it yields (ms). */
  sliceMs?: number;
  /** Runs the next slice: a timer by default. */
  schedule?: (next: () => void) => void;
}

/**
 * Sorts the positions 0…count-1 by `compare` in slices and hands the order to `done`. Answers a
 * function that stops it (then `done` is never called).
 */
export function sortInSlices(
  count: number,
  compare: (a: number, b: number) => number,
  done: (order: number[]) => void,
  { sliceMs = 8, schedule = (next) => void setTimeout(next, 0) }: SlicedSortOptions = {},
): () => void {
  let stopped = false;
  let source = Array.from({ length: count }, (_, index) => index);
  let target = new Array<number>(count);
  // Phase one sorts the chunks in place; phase two merges runs of `width` into `target`.
  let chunkFrom = 0;
  let width = CHUNK;
  let mergeFrom = 0;

  const merge = (from: number) => {
    const middle = Math.min(from + width, count);
    const end = Math.min(from + 2 * width, count);
    let left = from;
    let right = middle;
    let out = from;
    while (left < middle && right < end) target[out++] = compare(source[left], source[right]) <= 0 ? source[left++] : source[right++];
    while (left < middle) target[out++] = source[left++];
    while (right < end) target[out++] = source[right++];
  };

  const step = () => {
    if (stopped) return;
    const deadline = performance.now() + sliceMs;
    while (performance.now() < deadline) {
      if (chunkFrom < count) {
        const end = Math.min(chunkFrom + CHUNK, count);
        const run = source.slice(chunkFrom, end).sort(compare);
        for (let index = 0; index < run.length; index++) source[chunkFrom + index] = run[index];
        chunkFrom = end;
      } else if (width < count) {
        merge(mergeFrom);
        mergeFrom += 2 * width;
        if (mergeFrom >= count) {
          [source, target] = [target, source];
          width *= 2;
          mergeFrom = 0;
        }
      } else {
        done(source);
        return;
      }
    }
    schedule(step);
  };
  schedule(step);
  return () => {
    stopped = true;
  };
}
