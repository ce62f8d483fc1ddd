import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { anAction, someStats } from "../../test/actionFixtures";
import { CommandError, installFakeBackend, type Handler } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { DashboardPage } from "./DashboardPage";

const RED_CARD = "Actions en retard";
const STALE_CARD = "Contacts sans interaction (90 jours)";

const overdue = anAction("late", "2024-01-10T09:00:00.000Z", { title: "Relancer Ana" });
const upcoming = anAction("soon", "2099-01-10T09:00:00.000Z", { title: "Café Bruno", status: "in progress" });

function backend(settings: Record<string, string | null | "fails">, stats = someStats()): Handler {
  return (command, args) => {
    if (command === "dashboard_stats") return stats;
    if (command === "list_actions") return [];
    if (command === "get_setting") {
      const value = settings[args.key as string] ?? null;
      if (value === "fails") throw new CommandError("disk I/O error");
      return value;
    }
    return null;
  };
}

const busyStats = someStats({
  personsCount: 12,
  circleCounts: [1, 2, 7, 2],
  overdueActions: [overdue],
  upcomingActions: [upcoming],
  overdueActionsCount: 1,
  staleContactsCount: 5,
});

// The warning cards shown, by their labels (the overdue list's heading says the same as the red
// card's label, but as a heading).
const cardLabels = () => [RED_CARD, STALE_CARD].filter((label) => screen.queryByText(label, { selector: "p" }));

// The layout jsdom lacks, for the windowed lists: boxes 448 px high, rows of 37 px, and a box
// that scrolls where asked.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(448);
  vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(37);
  vi.spyOn(HTMLElement.prototype, "scrollHeight", "get").mockReturnValue(37 * 3000);
  Element.prototype.scrollTo = function (this: Element, options?: ScrollToOptions | number) {
    this.scrollTop = typeof options === "number" ? options : (options?.top ?? 0);
    this.dispatchEvent(new Event("scroll"));
  };
});
afterEach(() => {
  vi.restoreAllMocks();
  delete (Element.prototype as Partial<Element>).scrollTo;
});

describe("the dashboard", () => {
  it("shows only the loading text while the figures are missing, also when their query fails", async () => {
    installFakeBackend((command) => {
      if (command === "dashboard_stats") throw new CommandError("database is locked");
      return null;
    });
    const { client } = renderAt("/", <DashboardPage />);
    expect(screen.getByText("Chargement…")).toBeInTheDocument();
    await expect.poll(() => client.getQueryState(["dashboard"])?.status).toBe("error");
    expect(screen.getByText("Chargement…")).toBeInTheDocument();
    expect(screen.queryByRole("heading")).not.toBeInTheDocument();
  });

  it("shows the counters as links, the circle tiles and both lists", async () => {
    installFakeBackend(backend({}, busyStats));
    renderAt("/", <DashboardPage />);
    expect(await screen.findByRole("heading", { level: 1, name: "Tableau de bord" })).toBeInTheDocument();
    expect(screen.getByRole("link", { name: /Personnes\s*12/ })).toHaveAttribute("href", "/people");
    expect(screen.getByRole("link", { name: /Entreprises\s*0/ })).toHaveAttribute("href", "/company");
    expect(screen.getByRole("link", { name: /Actions\s*0/ })).toHaveAttribute("href", "/actions");
    expect(screen.getByRole("link", { name: /Projets\s*0/ })).toHaveAttribute("href", "/projects");
    expect(screen.getByRole("button", { name: /^Cercle 3\s*7$/ })).toBeInTheDocument();

    const upcomingList = screen.getByRole("heading", { name: "Actions à venir (7 jours)" }).parentElement!;
    expect(within(upcomingList).getByRole("link", { name: "Café Bruno" })).toHaveAttribute("href", "/actions/soon");
    expect(within(upcomingList).getByText("in progress")).toHaveClass("bg-blue-100");
    const overdueList = screen.getByRole("heading", { name: "Actions en retard" }).parentElement!;
    expect(within(overdueList).getByRole("link", { name: "Relancer Ana" })).toBeInTheDocument();
    expect(within(overdueList).getByText("10 janv. 2024")).toHaveClass("text-red-400");
  });

  describe("a long overdue list", () => {
    const many = Array.from({ length: 3000 }, (_, i) =>
      anAction(`late-${i}`, "2024-01-10T09:00:00.000Z", { title: `Retard ${i}` }),
    );
    const overdueLinks = async () => {
      const heading = await screen.findByRole("heading", { name: "Actions en retard" });
      return () => within(heading.parentElement!).queryAllByRole("link");
    };

    it("draws the rows in view, in the order of the figures, and the rest as it scrolls", async () => {
      installFakeBackend(backend({}, someStats({ overdueActions: many, overdueActionsCount: many.length })));
      renderAt("/", <DashboardPage />);
      const links = await overdueLinks();
      await expect.poll(() => links().length).toBeGreaterThan(0);
      expect(links().length).toBeLessThan(40);
      expect(links().map((link) => link.textContent)).toEqual(many.slice(0, links().length).map((a) => a.title));

      const box = links()[0].closest("ul")!.parentElement!;
      box.scrollTop = 37 * 2990;
      box.dispatchEvent(new Event("scroll"));
      await expect.poll(() => links().at(-1)?.textContent).toBe("Retard 2999");
      expect(links().length).toBeLessThan(40);
      expect(links().at(-1)!.closest("li")).toHaveAttribute("aria-posinset", "3000");
    });

    it("moves the focus through every row by keyboard, to the last and back to the first", async () => {
      installFakeBackend(backend({}, someStats({ overdueActions: many, overdueActionsCount: many.length })));
      renderAt("/", <DashboardPage />);
      const links = await overdueLinks();
      await expect.poll(() => links().length).toBeGreaterThan(0);
      links()[0].focus();

      await userEvent.keyboard("{ArrowDown}{ArrowDown}");
      expect(document.activeElement).toHaveTextContent("Retard 2");
      await userEvent.keyboard("{PageDown}");
      expect(document.activeElement).toHaveTextContent("Retard 12");
      await userEvent.keyboard("{End}");
      await expect.poll(() => document.activeElement?.textContent).toBe("Retard 2999");
      expect(document.activeElement).toHaveAttribute("href", "/actions/late-2999");
      await userEvent.keyboard("{ArrowUp}");
      await expect.poll(() => document.activeElement?.textContent).toBe("Retard 2998");
      await userEvent.keyboard("{Home}");
      await expect.poll(() => document.activeElement?.textContent).toBe("Retard 0");
    });
  });

  it.each([
    ["both missing", {}, [RED_CARD, STALE_CARD], true],
    ["overdue switched off", { dashboard_show_overdue: "false" }, [STALE_CARD], false],
    ["stale switched off, overdue any other text", { dashboard_show_overdue: "FALSE", dashboard_show_stale_contacts: "false" }, [RED_CARD], true],
    ["the first read failing", { dashboard_show_overdue: "fails", dashboard_show_stale_contacts: "false" }, [RED_CARD, STALE_CARD], true],
    ["the second read failing", { dashboard_show_overdue: "false", dashboard_show_stale_contacts: "fails" }, [STALE_CARD], false],
  ] as const)("with %s, shows the right cards and overdue list", async (_, settings, cards, overdueList) => {
    const fake = installFakeBackend(backend(settings, busyStats));
    renderAt("/", <DashboardPage />);
    await screen.findByRole("heading", { level: 1 });
    await expect.poll(() => fake.calls.filter((call) => call.command === "get_setting").length).toBeGreaterThan(0);
    await expect.poll(cardLabels).toEqual([...cards]);
    expect(!!screen.queryByRole("heading", { name: "Actions en retard" })).toBe(overdueList);
  });

  it("leaves out the warnings at zero counts and shows the empty lists", async () => {
    installFakeBackend(backend({}));
    renderAt("/", <DashboardPage />);
    await screen.findByRole("heading", { level: 1 });
    expect(cardLabels()).toEqual([]);
    expect(screen.getAllByText("Rien à afficher")).toHaveLength(2);
  });

  it("opens the people list with the circle of the tile as its filter", async () => {
    installFakeBackend(backend({}, busyStats));
    renderAt("/", <DashboardPage />);
    await userEvent.click(await screen.findByRole("button", { name: /Cercle 3/ }));
    expect(window.location.pathname).toBe("/people");
    expect(window.history.state?.usr).toEqual({ circleFilter: "3" });
  });
});
