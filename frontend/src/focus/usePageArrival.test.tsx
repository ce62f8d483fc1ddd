import { screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { installFakeBackend } from "../test/fakeBackend";
import { renderAt } from "../test/renderApp";

const STORED: Record<string, () => unknown> = {
  get_update_status: () => ({ status: "up_to_date" }),
  get_person: () => ({ id: "p1", firstName: "Ada", lastName: "Lovelace", otherEmails: [], secondarySourceIds: [] }),
};
const upToDate = () => installFakeBackend((command) => STORED[command]?.() ?? null);

describe("the focus on arriving at a page", () => {
  // The router draws a new page as a transition, whose passive effects may run a task after the
  // page shows. What acts as soon as the page shows (a script, a key) runs right after that draw:
  // the observer stands for it, and must find the focus already moved.
  it("is on the new page's heading as soon as the page shows, not a moment after", async () => {
    upToDate();
    renderAt("/people/p1");
    await screen.findByRole("heading", { level: 1, name: "Ada Lovelace" });
    const actEnvironment = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };
    actEnvironment.IS_REACT_ACT_ENVIRONMENT = false;
    try {
      const focusWhenShown = new Promise<Element | null>((resolve) => {
        const observer = new MutationObserver(() => {
          if (document.querySelector("h1")?.textContent !== "Personnes") return;
          observer.disconnect();
          resolve(document.activeElement);
        });
        observer.observe(document.body, { childList: true, subtree: true, characterData: true });
      });
      window.history.pushState({}, "", "/people");
      window.dispatchEvent(new PopStateEvent("popstate"));
      expect(await focusWhenShown).toBe(screen.getByRole("heading", { level: 1, name: "Personnes" }));
    } finally {
      actEnvironment.IS_REACT_ACT_ENVIRONMENT = true;
    }
  });
});
