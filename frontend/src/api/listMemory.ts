/**
 * Long lists and the engine's collector.
 *
 * A long list is mostly short texts, which this engine keeps outside the memory its collector
 * counts: 90,000 actions take about 145 MiB of the web process, of which the collector sees a
 * few tens. So when a list is read again (the reload after an update), the one it replaces may
 * stay for minutes: the collector sees too little new memory to run. At 30k persons the page
 * tour then ended about 150 MiB higher. A buffer the size of the list's text, made and dropped
 * once the list is handed over, is memory the collector does count: with one for every long
 * list, it runs within a few lists and frees the replaced ones.
 */

/** A piece of a long list, as the window layer cuts them: about 256 KiB of text. */
const PIECE_BYTES = 256 * 1024;
/** Enough to start the collector on its own; more would only cost the time to clear it. */
const MOST_BYTES = 64 * 1024 * 1024;

/** Reports a long list that came in `pieces` pieces, in a task of its own after this one. */
export function reportListMemory(pieces: number): void {
  const bytes = Math.min(pieces * PIECE_BYTES, MOST_BYTES);
  setTimeout(() => new ArrayBuffer(bytes).byteLength, 0);
}
