/**
 * Long lists and the engine's collector.
 *
 * A long list is mostly short texts, which this engine keeps outside the memory its collector
 * counts: 90,000 actions take about 145 MiB of the web process, of which the collector sees a
 * few tens. So when a list is read again (the reload after an update), the one it replaces may
 * stay for minutes: the collector sees too little new memory to run. At 30k persons the page
 * tour then ended about 150 MiB higher; at 100k persons, five action lists read one after the
 * other took the web process past 4 GiB. A buffer the size of the list's text, made and dropped
 * once the list is handed over, is memory the collector does count: with one for every long
 * list, it runs within a few lists and frees those that were let go (at 100k persons the same
 * five lists peaked at about 1.5 GiB; buffers cut to 32 MiB left it past 2 GiB in two runs of
 * three).
 */

/** A piece of a long list, as the window layer cuts them: about 256 KiB of text. */
const PIECE_BYTES = 256 * 1024;
/** A bound for a list far beyond any network: the buffer is zeroed, so it costs its size in time. */
const MOST_BYTES = 256 * 1024 * 1024;

/** Reports a long list that came in `pieces` pieces, in a task of its own after this one. */
export function reportListMemory(pieces: number): void {
  const bytes = Math.min(pieces * PIECE_BYTES, MOST_BYTES);
  setTimeout(() => new ArrayBuffer(bytes).byteLength, 0);
}
