import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dismissSplash } from "./splash";

describe("dismissSplash", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    document.body.innerHTML = "";
  });

  it("runs the bar to the end, fades after 320 ms and removes the splash 420 ms later", () => {
    document.body.innerHTML =
      '<div id="splash"><div id="splash-bar-track"><div id="splash-bar-fill"></div></div></div><div id="root"></div>';
    dismissSplash();
    const fill = document.getElementById("splash-bar-fill")!;
    expect(fill.style.width).toBe("100%");
    expect(fill.style.transition).toBe("width 0.3s ease");

    vi.advanceTimersByTime(319);
    expect(document.getElementById("splash")!.classList.contains("fade-out")).toBe(false);
    vi.advanceTimersByTime(1);
    expect(document.getElementById("splash")!.classList.contains("fade-out")).toBe(true);
    vi.advanceTimersByTime(419);
    expect(document.getElementById("splash")).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(document.getElementById("splash")).toBeNull();
    expect(document.getElementById("root")).not.toBeNull();
  });

  it("still fades and removes the splash without its bar", () => {
    document.body.innerHTML = '<div id="splash"></div>';
    dismissSplash();
    vi.advanceTimersByTime(740);
    expect(document.getElementById("splash")).toBeNull();
  });

  it("does nothing without a splash", () => {
    document.body.innerHTML = '<div id="splash-bar-fill"></div>';
    dismissSplash();
    vi.advanceTimersByTime(1_000);
    expect(document.getElementById("splash-bar-fill")!.style.width).toBe("");
  });
});
