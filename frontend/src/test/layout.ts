import { vi } from "vitest";

/**
 * jsdom lays nothing out: every box is 0 px high, so a windowed list draws
 * no item. This gives every element a viewport height and a rendered height
 * (restored after each test by the suite's `restoreMocks`).
 */
export function giveBoxesHeights({ viewport = 600, item = 96 }: { viewport?: number; item?: number } = {}) {
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(viewport);
  vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(item);
}
