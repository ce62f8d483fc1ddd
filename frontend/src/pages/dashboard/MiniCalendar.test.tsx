import { act, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { i18n } from "../../i18n";
import { anAction } from "../../test/actionFixtures";
import { installFakeBackend } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { MiniCalendar } from "./MiniCalendar";

// Wednesday 13 March 2024, mid-afternoon in the tests' zone (one hour ahead of UTC).
const WEDNESDAY = new Date(2024, 2, 13, 15, 0);

const cells = () => [...document.querySelectorAll<HTMLElement>("[data-day]")];
const header = () => screen.getAllByText(/^(Lun|Mar|Mer|Jeu|Ven|Sam|Dim|Mon|Tue|Wed|Thu|Fri|Sat|Sun)$/).map((n) => n.textContent);

describe("the 14-day strip", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(WEDNESDAY);
  });
  afterEach(async () => {
    vi.useRealTimers();
    await i18n.changeLanguage("fr");
  });

  it("starts today, names the weekdays from today's and shades both weekends", async () => {
    installFakeBackend(() => []);
    renderAt("/", <MiniCalendar />);
    expect(header()).toEqual(["Mer", "Jeu", "Ven", "Sam", "Dim", "Lun", "Mar"]);
    await act(() => i18n.changeLanguage("en"));
    expect(header()).toEqual(["Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"]);

    const days = cells();
    expect(days.map((cell) => cell.dataset.day)).toEqual(
      Array.from({ length: 14 }, (_, i) => `2024-03-${String(13 + i).padStart(2, "0")}`),
    );
    expect(days[0]).toHaveAttribute("aria-current", "date");
    expect(days.filter((cell) => cell.hasAttribute("aria-current"))).toHaveLength(1);
    const shaded = days.filter((cell) => cell.className.includes("bg-lumevrin-50/40")).map((cell) => cell.dataset.day);
    expect(shaded).toEqual(["2024-03-16", "2024-03-17", "2024-03-23", "2024-03-24"]);
  });

  it("files open actions on their local day: three links and the count of the rest, never a done one", async () => {
    installFakeBackend((command) =>
      command === "list_actions"
        ? [
            // 00:30 on the 14th here, still the 13th in UTC.
            anAction("tomorrow", "2024-03-13T23:30:00.000Z", { title: "Appeler Ana" }),
            ...["a", "b", "c", "d", "e"].map((id) => anAction(id, "2024-03-15T09:00:00.000Z")),
            anAction("finished", "2024-03-15T10:00:00.000Z", { status: "done", title: "Fini" }),
            anAction("moving", "2024-03-16T10:00:00.000Z", { status: "in progress", title: "En route" }),
            anAction("dateOnly", "2024-03-17", { title: "Sans heure" }),
          ]
        : null,
    );
    renderAt("/", <MiniCalendar />);
    const tomorrow = await screen.findByRole("link", { name: "Appeler Ana" });
    expect(cells()[1]).toContainElement(tomorrow);
    expect(tomorrow).toHaveAttribute("href", "/actions/tomorrow");
    expect(within(cells()[0]).queryAllByRole("link")).toHaveLength(0);

    const busy = cells()[2];
    expect(within(busy).getAllByRole("link").map((link) => link.textContent)).toEqual([
      "Action a",
      "Action b",
      "Action c",
    ]);
    expect(within(busy).getByText("+2")).toBeInTheDocument();
    expect(screen.queryByText("Fini")).not.toBeInTheDocument();
    expect(within(cells()[3]).getByRole("link", { name: "En route" })).toHaveClass("bg-lumevrin-200");
    expect(within(cells()[4]).getByRole("link", { name: "Sans heure" })).toBeInTheDocument();
  });
});
