import transport from "./transport.json";

/**
 * Long lists and the engine's collector.
 *
 * A long list is mostly short texts, which this engine keeps outside the memory its collector
 * counts. So when a list is read again (the reload after an update), the one it replaces may
 * stay for minutes: the collector sees too little new memory to run. A buffer the size of the
 * list's text, made and dropped once the list is handed over, is memory the collector does
 * count: with one for every long list, it runs within a few lists and frees those that were let
 * go. bench/README.md has the figures.
 */

/** A piece of a long list, as the window layer cuts them. */
const PIECE_BYTES = transport.pieceBytes;
/** A bound for a list far beyond any network: the buffer is zeroed, so it costs its size in time. */
const MOST_BYTES = 256 * 1024 * 1024;

/** Reports a long list that came in `pieces` pieces, in a task of its own after this one. */
export function reportListMemory(pieces: number): void {
  const bytes = Math.min(pieces * PIECE_BYTES, MOST_BYTES);
  setTimeout(() => new ArrayBuffer(bytes).byteLength, 0);
}
