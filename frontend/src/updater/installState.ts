import type { DownloadEvent } from "../api/types";

/** Where an install attempt stands. */
export type InstallState =
  | { kind: "idle" }
  | { kind: "downloading"; received: number; total: number | null }
  | { kind: "installing" }
  | { kind: "error"; message: string; logPath: string | null };

export const idle: InstallState = { kind: "idle" };
export const downloadStarting: InstallState = { kind: "downloading", received: 0, total: null };

export const isBusy = (state: InstallState) => state.kind === "downloading" || state.kind === "installing";

/** The state after one download event, taken in the order the back end sent them. */
export function applyDownloadEvent(state: InstallState, event: DownloadEvent): InstallState {
  switch (event.event) {
    case "started":
      return { kind: "downloading", received: 0, total: event.data.contentLength ?? null };
    case "progress":
      // A chunk before any "started" still counts, without a total.
      return state.kind === "downloading"
        ? { ...state, received: state.received + event.data.chunkLength }
        : { kind: "downloading", received: event.data.chunkLength, total: null };
    case "installing":
      return { kind: "installing" };
    default:
      return state;
  }
}

/** Whole percent of a download of known, non-zero length, halves up, at most 100; else null. */
export function downloadPercent(state: InstallState): number | null {
  if (state.kind !== "downloading" || !state.total) return null;
  return Math.min(100, Math.round((state.received * 100) / state.total));
}

const MEBIBYTE = 1_048_576;

/** Bytes received so far in megabytes with one decimal, for a download of unknown length. */
export function receivedMegabytes(received: number): string {
  return (received / MEBIBYTE).toFixed(1);
}
