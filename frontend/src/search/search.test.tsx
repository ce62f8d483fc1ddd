import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import type { SearchResult } from "../api/types";
import { installFakeBackend } from "../test/fakeBackend";
import { renderAt } from "../test/renderApp";
import {
  groupSearchResults,
  searchResultColor,
  searchResultIcon,
  searchResultPath,
} from "./searchResults";
import { AppRoutes } from "../shell/AppRoutes";

const hit = (entityType: string, id: string, title = id, subtitle: string | null = null): SearchResult => ({
  id,
  entityType,
  title,
  subtitle,
});

describe("search result helpers", () => {
  it.each([
    ["person", "/people/p1", "text-lumevrin-600"],
    ["company", "/company/p1", "text-violet-600"],
    ["action", "/actions/p1", "text-amber-600"],
    ["project", "/projects/p1", "text-emerald-600"],
    ["note", "/", "text-slate-500"],
  ])("route and colour of a %s", (entityType, path, color) => {
    expect(searchResultPath(hit(entityType, "p1"))).toBe(path);
    expect(searchResultColor(entityType)).toBe(color);
    expect(searchResultIcon(entityType) === null).toBe(entityType === "note");
  });

  it("groups hits in the fixed order, keeps their order and drops unknown kinds", () => {
    const hits = [hit("project", "x1"), hit("person", "p2"), hit("note", "n1"), hit("person", "p1"), hit("company", "c1")];
    expect(
      groupSearchResults(hits).map((group) => [group.entityType, group.hits.map((h) => h.id)]),
    ).toEqual([
      ["person", ["p2", "p1"]],
      ["company", ["c1"]],
      ["project", ["x1"]],
    ]);
  });
});

describe("GlobalSearch", () => {
  const backendWith = (hits: SearchResult[]) =>
    installFakeBackend((command) => {
      if (command === "global_search") return hits;
      if (command === "get_update_status") return { status: "up_to_date" };
      return null;
    });
  const searchBox = () => screen.getByPlaceholderText("Rechercher... (Ctrl+K)");
  const searches = (backend: ReturnType<typeof installFakeBackend>) =>
    backend.calls.filter((call) => call.command === "global_search").map((call) => call.args.query);

  it("runs no search for one letter or two blanks and a letter", async () => {
    const backend = backendWith([]);
    renderAt("/");
    await userEvent.type(searchBox(), "  a");
    await act(async () => {});
    expect(searches(backend)).toEqual([]);
    expect(screen.queryByText("Rien à afficher")).toBeNull();
  });

  it("groups the hits and goes to the chosen one, emptying the box", async () => {
    backendWith([hit("person", "p1", "Ana Lopez", "CTO · Tech"), hit("company", "c1", "Acme", "")]);
    renderAt("/");
    await userEvent.type(searchBox(), "ac");
    expect(await screen.findByRole("group", { name: "Entreprises" })).toBeInTheDocument();
    expect(screen.getByRole("group", { name: "Personnes" })).toBeInTheDocument();
    expect(screen.getByText("CTO · Tech")).toBeInTheDocument();
    const company = screen.getByRole("button", { name: "Acme" });
    expect(company.children).toHaveLength(1); // an empty subtitle shows no second line
    await userEvent.click(company);
    expect(window.location.pathname).toBe("/company/c1");
    expect(searchBox()).toHaveValue("");
    expect(screen.queryByRole("group")).toBeNull();
  });

  it("shows the empty text when nothing matches", async () => {
    backendWith([]);
    renderAt("/");
    await userEvent.type(searchBox(), "zzz");
    expect(await screen.findByText("Rien à afficher", { ignore: "[role=status]" })).toBeInTheDocument();
  });

  it("stays closed after a click outside until the text changes", async () => {
    backendWith([hit("person", "p1", "Ana")]);
    renderAt("/");
    await userEvent.type(searchBox(), "an");
    await screen.findByRole("button", { name: "Ana" });
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("button", { name: "Ana" })).toBeNull();
    await userEvent.click(searchBox());
    expect(screen.queryByRole("button", { name: "Ana" })).toBeNull();
    await userEvent.type(searchBox(), "a");
    expect(await screen.findByRole("button", { name: "Ana" })).toBeInTheDocument();
  });

  it("closes on Escape; Ctrl+K from a form field focuses the box and selects its text", async () => {
    backendWith([hit("person", "p1", "Ana")]);
    renderAt(
      "/",
      <>
        <input aria-label="champ" />
        <AppRoutes />
      </>,
    );
    await userEvent.type(searchBox(), "an");
    await screen.findByRole("button", { name: "Ana" });
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("button", { name: "Ana" })).toBeNull();

    const field = screen.getByLabelText("champ");
    field.focus();
    await userEvent.keyboard("{Control>}k{/Control}");
    expect(searchBox()).toHaveFocus();
    const input = searchBox() as HTMLInputElement;
    expect([input.selectionStart, input.selectionEnd]).toEqual([0, 2]);
  });

  it.each([
    [[hit("person", "p1", "Ana")], "1 résultat"],
    [[hit("person", "p1", "Ana"), hit("company", "c1", "Anatec")], "2 résultats"],
    [[], "Rien à afficher"],
  ])("is a combobox that names its open hits and has %j read out as %s", async (hits, heard) => {
    backendWith(hits);
    renderAt("/");
    const box = screen.getByRole("combobox", { name: "Rechercher" });
    // Its hits are buttons that Tab reaches, not a list box's options: it opens a dialog.
    expect(box).toHaveAttribute("aria-haspopup", "dialog");
    expect(box).toHaveAttribute("aria-expanded", "false");
    expect(box).not.toHaveAttribute("aria-controls");
    await userEvent.type(box, "an");
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent(heard));
    expect(box).toHaveAttribute("aria-expanded", "true");
    const list = document.getElementById(box.getAttribute("aria-controls")!)!;
    expect(list).toBe(screen.getByRole("dialog", { name: "Résultats de la recherche" }));
    expect(within(list).queryByRole("option")).toBeNull();
    // The arrows stay in the box.
    await userEvent.keyboard("{ArrowDown}");
    expect(box).toHaveFocus();
    for (const shown of hits.length ? hits.map((h) => h.title) : ["Rien à afficher"]) {
      expect(within(list).getByText(shown)).toBeInTheDocument();
    }
    fireEvent.mouseDown(document.body);
    expect(box).toHaveAttribute("aria-expanded", "false");
    expect(screen.getByRole("status")).toHaveTextContent(/^$/);
  });

  it("gives the focus back to the box on Escape from a hit", async () => {
    backendWith([hit("person", "p1", "Ana")]);
    renderAt("/");
    await userEvent.type(searchBox(), "an");
    await userEvent.tab();
    expect(await screen.findByRole("button", { name: "Ana" })).toHaveFocus();
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("button", { name: "Ana" })).toBeNull();
    expect(searchBox()).toHaveFocus();
    expect(searchBox()).toHaveValue("an");
  });

  it("closes once Tab leaves the last hit, keeps the text, and opens again as it changes", async () => {
    backendWith([hit("person", "p1", "Ana")]);
    renderAt("/");
    await userEvent.type(searchBox(), "an");
    await screen.findByRole("button", { name: "Ana" });
    await userEvent.tab();
    await userEvent.tab();
    expect(document.activeElement?.closest("nav")).not.toBeNull();
    expect(screen.queryByRole("button", { name: "Ana" })).toBeNull();
    expect(searchBox()).toHaveValue("an");
    await userEvent.type(searchBox(), "a");
    expect(await screen.findByRole("button", { name: "Ana" })).toBeInTheDocument();
  });

  // A modal dialog makes the sidebar unreachable: the box comes above the dialog, and the
  // dialog gets the focus back once it goes.
  it("brings the box above an open dialog on Ctrl+K, and gives the focus back to the dialog", async () => {
    backendWith([hit("person", "p1", "Ana")]);
    function WithDialog() {
      return (
        <>
          <AppRoutes />
          <dialog open>
            <input aria-label="champ du formulaire" />
          </dialog>
        </>
      );
    }
    renderAt("/", <WithDialog />);
    const field = screen.getByLabelText("champ du formulaire");
    field.focus();
    await userEvent.keyboard("{Control>}k{/Control}");
    const boxes = screen.getAllByPlaceholderText("Rechercher... (Ctrl+K)");
    expect(boxes).toHaveLength(2);
    expect(boxes[1]).toHaveFocus();
    await userEvent.type(boxes[1], "an");
    expect(await screen.findByRole("button", { name: "Ana" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Ana" }));
    expect(window.location.pathname).toBe("/people/p1");
    expect(screen.getAllByPlaceholderText("Rechercher... (Ctrl+K)")).toHaveLength(1);
    expect(field).toHaveFocus();
  });

  it("gives the focus back to the form's field on Shift+Tab from the box and on Tab past the last hit", async () => {
    backendWith([hit("person", "p1", "Ana"), hit("person", "p2", "Anatole")]);
    renderAt(
      "/",
      <>
        <AppRoutes />
        <dialog open>
          <input aria-label="champ du formulaire" />
        </dialog>
      </>,
    );
    const field = screen.getByLabelText("champ du formulaire");
    await userEvent.type(field, "Eva");
    const overBox = () => screen.queryAllByPlaceholderText("Rechercher... (Ctrl+K)")[1];

    await userEvent.keyboard("{Control>}k{/Control}");
    expect(overBox()).toHaveFocus();
    await userEvent.tab({ shift: true });
    expect(overBox()).toBeUndefined();
    expect(field).toHaveFocus();
    expect(field).toHaveValue("Eva");

    await userEvent.keyboard("{Control>}k{/Control}");
    await userEvent.type(overBox(), "an");
    await screen.findByRole("button", { name: "Anatole" });
    await userEvent.tab();
    expect(screen.getByRole("button", { name: "Ana" })).toHaveFocus();
    await userEvent.tab();
    expect(screen.getByRole("button", { name: "Anatole" })).toHaveFocus();
    await userEvent.tab();
    expect(overBox()).toBeUndefined();
    expect(field).toHaveFocus();
    expect(field).toHaveValue("Eva");
  });
});
