import { describe, expect, it } from "vitest";
import type { DownloadEvent } from "../api/types";
import {
  applyDownloadEvent,
  downloadPercent,
  downloadStarting,
  idle,
  receivedMegabytes,
  type InstallState,
} from "./installState";

const started = (contentLength: number | null): DownloadEvent => ({ event: "started", data: { contentLength } });
const progress = (chunkLength: number): DownloadEvent => ({ event: "progress", data: { chunkLength } });
const replay = (events: DownloadEvent[], from: InstallState = downloadStarting) => events.reduce(applyDownloadEvent, from);

describe("download events", () => {
  it("count the chunks against the announced length", () => {
    expect(replay([started(1000), progress(400), progress(500)])).toEqual({
      kind: "downloading",
      received: 900,
      total: 1000,
    });
  });

  it("start the count without a total when a chunk comes before any start", () => {
    expect(replay([progress(10)], idle)).toEqual({ kind: "downloading", received: 10, total: null });
    expect(replay([progress(10)], { kind: "error", message: "x", logPath: null })).toEqual({
      kind: "downloading",
      received: 10,
      total: null,
    });
  });

  it("leave the state alone on finished and switch to installing after it", () => {
    const downloaded = replay([started(null), progress(5)]);
    expect(applyDownloadEvent(downloaded, { event: "finished" })).toBe(downloaded);
    expect(applyDownloadEvent(downloaded, { event: "installing" })).toEqual({ kind: "installing" });
  });
});

describe("download percent", () => {
  it.each([
    [0, 1000, 0],
    [994, 1000, 99],
    [995, 1000, 100],
    [1500, 1000, 100],
    [1, 3, 33],
    [2, 3, 67],
  ])("%i of %i bytes is %i %%", (received, total, percent) => {
    expect(downloadPercent({ kind: "downloading", received, total })).toBe(percent);
  });

  it.each([
    ["no length", { kind: "downloading", received: 10, total: null }],
    ["a length of 0", { kind: "downloading", received: 10, total: 0 }],
    ["installing", { kind: "installing" }],
  ] as [string, InstallState][])("is none with %s", (_case, state) => {
    expect(downloadPercent(state)).toBeNull();
  });

  it.each([
    [0, "0.0"],
    [1_572_864, "1.5"],
    [10_485_760, "10.0"],
  ])("without a length, %i bytes read as %s megabytes", (received, megabytes) => {
    expect(receivedMegabytes(received)).toBe(megabytes);
  });
});
