import { act, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_PAGE_SIZE } from "../components/table/DataTable";
import { i18n } from "../i18n";
import { someStats } from "../test/actionFixtures";
import { installFakeBackend } from "../test/fakeBackend";
import { makePerson } from "../test/records";
import { renderAt } from "../test/renderApp";
import { isLinkActive } from "./navigation";

describe("isLinkActive", () => {
  it.each([
    ["/", "/", true, true],
    ["/people", "/", true, false],
    ["/people", "/people", false, true],
    ["/people/p1", "/people", false, true],
    ["/People/p1", "/people", false, true],
    ["/peoplex", "/people", false, false],
    ["/settings", "/people", false, false],
  ])("%s activates the link %s (exact %s): %s", (path, to, exact, active) => {
    expect(isLinkActive(path, { to, exact })).toBe(active);
  });
});

// The person p1, the company c1, the action a1 and the project x1 exist, so their pages show a
// heading (the name, the title); the dashboard shows its heading once its figures have arrived.
const STORED: Record<string, () => unknown> = {
  get_update_status: () => ({ status: "up_to_date" }),
  get_person: () => ({ id: "p1", firstName: "Ada", lastName: "Lovelace", otherEmails: [], secondarySourceIds: [] }),
  get_company: () => ({ id: "c1", name: "Nordwind", projectIds: [] }),
  get_action: () => ({ id: "a1", title: "Appel Ada", status: "to do", scheduledDate: "2024-03-15T08:00:00.000Z", toPersonIds: [] }),
  get_project: () => ({ id: "x1", name: "Relance", status: "Active", companyIds: [] }),
  dashboard_stats: () => someStats(),
};
const upToDate = () => installFakeBackend((command) => STORED[command]?.() ?? null);
const currentLinks = () =>
  screen.getAllByRole("link").filter((link) => link.getAttribute("aria-current") === "page").map((link) => link.textContent);

describe("routes", () => {
  it.each([
    ["/index.html", "/", "Tableau de bord"],
    ["/nowhere/at/all", "/", "Tableau de bord"],
    ["/companies", "/", "Tableau de bord"],
    ["/people", "/people", "Personnes"],
    ["/PEOPLE/p1", "/PEOPLE/p1", "Ada Lovelace"],
    ["/company", "/company", "Entreprises"],
    ["/company/c1", "/company/c1", "Nordwind"],
    ["/actions/a1", "/actions/a1", "Appel Ada"],
    ["/projects/x1", "/projects/x1", "Relance"],
    ["/calendar", "/calendar", "Calendrier"],
    ["/settings", "/settings", "Paramètres"],
    ["/guide", "/guide", "Guide utilisateur"],
  ])("%s shows %s with the heading %s, which names the page area", async (path, finalPath, heading) => {
    upToDate();
    renderAt(path);
    expect(await screen.findByRole("heading", { level: 1, name: heading })).toBeInTheDocument();
    expect(window.location.pathname).toBe(finalPath);
    expect(screen.getByRole("main", { name: heading })).toBeInTheDocument();
  });

  it("takes the page area into the Tab order right after the menu, so the keys that scroll reach it", async () => {
    upToDate();
    const user = userEvent.setup();
    renderAt("/guide");
    await screen.findByRole("heading", { level: 1, name: "Guide utilisateur" });
    screen.getByRole("link", { name: "Paramètres" }).focus();
    await user.tab();
    expect(screen.getByRole("main", { name: "Guide utilisateur" })).toHaveFocus();
  });

  it("replaces the start-up path, so going back does not return to it", async () => {
    upToDate();
    window.history.replaceState(null, "", "/guide");
    window.history.pushState(null, "", "/index.html");
    const lengthBefore = window.history.length;
    renderAt("/index.html");
    await screen.findByRole("heading", { level: 1, name: "Tableau de bord" });
    expect(window.history.length).toBe(lengthBefore);
  });

  it.each([
    ["/", ["Tableau de bord"]],
    ["/people/p1", ["Personnes"]],
    ["/settings", ["Paramètres"]],
    ["/guide", ["Guide utilisateur"]],
  ])("on %s marks %j as the current page", async (path, current) => {
    upToDate();
    renderAt(path);
    await screen.findByRole("heading", { level: 1 });
    expect(currentLinks()).toEqual(current);
  });

  it("navigates from the sidebar and shows the texts of the chosen language", async () => {
    upToDate();
    renderAt("/");
    expect(screen.getByRole("img", { name: "Lumevrin CRM" })).toHaveAttribute(
      "src",
      expect.stringMatching(/^data:image\/svg\+xml,/),
    );
    await userEvent.click(screen.getByRole("link", { name: "Entreprises" }));
    expect(window.location.pathname).toBe("/company");
    expect(currentLinks()).toEqual(["Entreprises"]);
  });
});

describe("landmarks", () => {
  afterEach(() => i18n.changeLanguage("fr"));

  it.each([
    ["fr", ["Menu principal", "Pagination"]],
    ["en", ["Main menu", "Pagination"]],
  ])("of a list page with several pages are each named, no two alike (%s)", async (language, names) => {
    const persons = Array.from({ length: DEFAULT_PAGE_SIZE + 1 }, (_, index) => makePerson({ id: `p${index}`, lastName: `Nom ${index}` }));
    installFakeBackend((command) => (command === "list_persons" ? persons : (STORED[command]?.() ?? null)));
    await i18n.changeLanguage(language);
    renderAt("/people");
    await screen.findByRole("link", { name: /Nom 0$/ });
    expect(screen.getAllByRole("navigation")).toHaveLength(names.length);
    for (const name of names) expect(screen.getByRole("navigation", { name })).toBeInTheDocument();
  });
});

describe("update status", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  const statusCalls = (backend: ReturnType<typeof installFakeBackend>) =>
    backend.calls.filter((call) => call.command === "get_update_status").length;

  it("is read at mount and once more five seconds later, then never again", async () => {
    vi.useFakeTimers();
    const backend = upToDate();
    renderAt("/");
    await act(async () => {});
    expect(statusCalls(backend)).toBe(1);
    await act(async () => vi.advanceTimersByTime(4_999));
    expect(statusCalls(backend)).toBe(1);
    await act(async () => vi.advanceTimersByTime(1));
    expect(statusCalls(backend)).toBe(2);
    await act(async () => vi.advanceTimersByTime(60_000));
    expect(statusCalls(backend)).toBe(2);
  });

  it("cancels the second read when the shell goes first", async () => {
    vi.useFakeTimers();
    const backend = upToDate();
    const view = renderAt("/");
    await act(async () => {});
    view.unmount();
    await act(async () => vi.advanceTimersByTime(5_000));
    expect(statusCalls(backend)).toBe(1);
  });
});
