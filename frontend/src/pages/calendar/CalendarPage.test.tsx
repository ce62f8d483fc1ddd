import { act, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { i18n } from "../../i18n";
import { anAction } from "../../test/actionFixtures";
import { installFakeBackend } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { CalendarPage } from "./CalendarPage";

// Wednesday 13 March 2024 in the tests' zone, one hour ahead of UTC.
const NOW = new Date(2024, 2, 13, 10, 0);

const actions = [
  anAction("call", "2024-03-20T08:00:00.000Z", { title: "Appel Ana" }),
  anAction("mail", "2024-03-20T09:00:00.000Z", { title: "Mail Bruno", status: "in progress" }),
  anAction("meet", "2024-03-20T10:00:00.000Z", { title: "Réunion Chloé", status: "done" }),
  // 00:30 on 1 April here, still March in UTC.
  anAction("april", "2024-03-31T23:30:00.000Z", { title: "Poisson" }),
];

const cell = (key: string) => document.querySelector<HTMLElement>(`[data-day="${key}"]`)!;
const cells = () => [...document.querySelectorAll<HTMLElement>("[data-day]")];
// The period shown, read out as it changes.
const label = () => document.querySelector('[aria-live="polite"]')?.textContent?.replace(/[\u202f\u00a0]/g, " ");
const user = () => userEvent.setup();

async function openCalendar() {
  installFakeBackend((command) => (command === "list_actions" ? actions : null));
  renderAt("/calendar", <CalendarPage />);
  await screen.findByRole("link", { name: "Appel Ana" });
}

describe("the calendar", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(NOW);
  });
  afterEach(async () => {
    vi.useRealTimers();
    await i18n.changeLanguage("fr");
  });

  it("shows the loading text until the actions arrive, then this month from the Monday before its first", async () => {
    installFakeBackend((command) => (command === "list_actions" ? new Promise((resolve) => setTimeout(() => resolve([]), 50)) : null));
    renderAt("/calendar", <CalendarPage />);
    expect(screen.getByText("Chargement…")).toBeInTheDocument();
    expect(screen.getByText("mars 2024")).toBeInTheDocument();
    await expect.poll(() => cells().length).toBe(42);
    expect(screen.queryByText("Chargement…")).not.toBeInTheDocument();
    expect(cells()[0].dataset.day).toBe("2024-02-26");
    expect(cells()[0]).toHaveClass("opacity-40");
    expect(cell("2024-03-13")).toHaveAttribute("aria-current", "date");
    expect(cell("2024-03-13")).not.toHaveClass("opacity-40");
  });

  it("shows two titles and the count of the rest in a month cell, every title in the week, coloured by status", async () => {
    await openCalendar();
    const busy = cell("2024-03-20");
    expect(within(busy).getAllByRole("link").map((link) => link.textContent)).toEqual(["Appel Ana", "Mail Bruno"]);
    expect(within(busy).getByText("+1")).toBeInTheDocument();
    expect(within(busy).getByRole("link", { name: "Appel Ana" })).toHaveAttribute("href", "/actions/call");
    // Each link is described by its day, in the month and in the week.
    for (const title of ["Appel Ana", "Mail Bruno"]) {
      expect(within(busy).getByRole("link", { name: title })).toHaveAccessibleDescription("mercredi 20 mars 2024");
    }
    expect(within(cell("2024-04-01")).getByRole("link", { name: "Poisson" })).toHaveAccessibleDescription("lundi 1 avril 2024");
    expect(within(busy).getByRole("link", { name: "Appel Ana" })).toHaveClass("text-amber-800");
    expect(within(busy).getByRole("link", { name: "Mail Bruno" })).toHaveClass("text-blue-700");
    expect(within(cell("2024-04-01")).getByRole("link", { name: "Poisson" })).toBeInTheDocument();

    await user().click(screen.getByRole("button", { pressed: false }));
    expect(label()).toBe("11 mars – 17 mars 2024");
    await user().click(document.querySelector<HTMLElement>('[data-step="next"]')!);
    expect(label()).toBe("18 mars – 24 mars 2024");
    const week = cell("2024-03-20");
    expect(within(week).getAllByRole("link").map((link) => link.textContent)).toEqual([
      "Appel Ana",
      "Mail Bruno",
      "Réunion Chloé",
    ]);
    expect(within(week).getByRole("link", { name: "Réunion Chloé" })).toHaveClass("text-green-700");
    expect(within(week).getByRole("link", { name: "Réunion Chloé" })).toHaveAccessibleDescription("mercredi 20 mars 2024");
    expect(within(week).queryByText(/^\+/)).not.toBeInTheDocument();
  });

  it("moves by month, shows the week of the anchor, and comes back to today", async () => {
    await openCalendar();
    const next = () => user().click(document.querySelector<HTMLElement>('[data-step="next"]')!);
    await next();
    await next();
    expect(label()).toBe("mai 2024");
    await user().click(screen.getByRole("button", { pressed: false }));
    expect(label()).toBe("13 mai – 19 mai 2024");
    expect(screen.queryByRole("link")).not.toBeInTheDocument();
    await user().click(screen.getByRole("button", { name: "Aujourd'hui" }));
    expect(label()).toBe("11 mars – 17 mars 2024");
    expect(screen.getByRole("button", { pressed: true })).toHaveAttribute("data-mode", "week");
  });

  it("names the weekdays and the legend in the interface language", async () => {
    await openCalendar();
    const shown = () => screen.getAllByRole("columnheader").map((header) => header.textContent);
    expect(shown()).toEqual(["Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"]);
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toEqual(["À faire", "En cours", "Terminée"]);
    await act(() => i18n.changeLanguage("en"));
    expect(shown()).toEqual(["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toEqual(["To do", "In progress", "Done"]);
    expect(label()).toBe("March 2024");
    expect(screen.getByRole("link", { name: "Appel Ana" })).toHaveAccessibleDescription("Wednesday, March 20, 2024");
  });

  it("reads the month and the week as a table of weeks under the weekdays' headers", async () => {
    await openCalendar();
    const table = screen.getByRole("table", { name: "mars 2024" });
    const rows = within(table).getAllByRole("row");
    const names = () => within(screen.getByRole("table")).getAllByRole("columnheader").map((header) => header.getAttribute("aria-label"));
    expect(names()).toEqual(["lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"]);
    // A header row, then six weeks of seven days, each day a cell under its weekday's column.
    expect(rows).toHaveLength(7);
    expect(rows.slice(1).map((row) => within(row).getAllByRole("cell").length)).toEqual([7, 7, 7, 7, 7, 7]);
    const wednesday = within(rows[4]).getAllByRole("cell")[2];
    expect(wednesday).toBe(cell("2024-03-20"));
    expect(within(wednesday).getByRole("link", { name: "Appel Ana" })).toBeInTheDocument();

    await user().click(screen.getByRole("button", { pressed: false }));
    expect(within(screen.getByRole("table", { name: "11 mars – 17 mars 2024" })).getAllByRole("row")).toHaveLength(2);
    expect(names()[2]).toBe("mercredi 13 mars 2024");
  });
});
