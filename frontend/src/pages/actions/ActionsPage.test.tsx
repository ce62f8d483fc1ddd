import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import type { Action } from "../../api/types";
import { installFakeBackend } from "../../test/fakeBackend";
import { giveBoxesHeights } from "../../test/layout";
import { makeAction, makePerson } from "../../test/records";
import { renderAt } from "../../test/renderApp";
import { ActionsPage } from "./ActionsPage";
import { VIEW_MODE_KEY } from "./useActionsViewMode";

const person = (id: string, firstName: string, lastName: string) => makePerson({ id, firstName, lastName });
const action = (id: string, title: string, status: string, extra: Partial<Action> = {}) =>
  makeAction({ id, title, status, scheduledDate: "2024-03-15T08:00:00.000Z", ...extra });

const stored = [
  action("a1", "Appel Marie", "to do", { toPersonIds: ["p1", "p2", "p3"], discussionType: "Phone Call" }),
  action("a2", "Bilan", "done", { toPersonIds: ["gone"] }),
  action("a3", "Relance", "waiting"),
];

function backend() {
  return installFakeBackend((command) => {
    if (command === "list_actions") return stored;
    if (command === "list_persons") return [person("p1", "Marie", "Curie"), person("p2", "Paul", "Dirac"), person("p3", "Lise", "Meitner")];
    if (command === "get_setting") return null;
    return null;
  });
}

describe("ActionsPage", () => {
  beforeEach(() => giveBoxesHeights());

  it("lists the actions with their recipients, initiator, status and type", async () => {
    backend();
    renderAt("/actions", <ActionsPage />);
    const row = (await screen.findByRole("link", { name: "Appel Marie" })).closest("tr")!;
    const cells = within(row).getAllByRole("cell").map((cell) => cell.textContent);
    expect(cells.slice(0, 6)).toEqual(["Appel Marie", "Profil non renseigné", "Marie Curie, Paul Dirac +1", "15 mars 2024", "to do", "Appel téléphonique"]);
    const empty = screen.getByRole("link", { name: "Bilan" }).closest("tr")!;
    expect(within(empty).getAllByRole("cell")[2]).toHaveTextContent(/^$/);
    const none = screen.getByRole("link", { name: "Relance" }).closest("tr")!;
    expect(within(none).getAllByRole("cell")[2]).toHaveTextContent("—");
  });

  it("searches every recipient's name, also those the cell folds away, and shows them all in its tooltip", async () => {
    backend();
    const user = userEvent.setup();
    renderAt("/actions", <ActionsPage />);
    const row = (await screen.findByRole("link", { name: "Appel Marie" })).closest("tr")!;
    expect(within(row).getAllByRole("cell")[2]).toHaveAttribute("title", "Marie Curie Paul Dirac Lise Meitner");
    const box = screen.getByRole("searchbox", { name: "Rechercher" });
    for (const query of ["MEITNER", "dirac lise"]) {
      await user.clear(box);
      await user.type(box, query);
      expect(screen.getByRole("link", { name: "Appel Marie" })).toBeInTheDocument();
      expect(screen.queryByRole("link", { name: "Bilan" })).toBeNull();
    }
  });

  it("filters by status and keeps the view choice", async () => {
    backend();
    const user = userEvent.setup();
    renderAt("/actions", <ActionsPage />);
    await screen.findByRole("link", { name: "Bilan" });
    await user.selectOptions(screen.getByRole("combobox", { name: "Statut" }), "done");
    expect(screen.queryByRole("link", { name: "Appel Marie" })).toBeNull();
    expect(screen.getByRole("option", { name: "Tous Statut" })).toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Kanban" }));
    expect(window.localStorage.getItem(VIEW_MODE_KEY)).toBe("kanban");
    expect(screen.getByRole("button", { name: "Kanban" })).toHaveAttribute("aria-pressed", "true");
    // The filter holds on the board too: the other columns are empty.
    const todo = screen.getByRole("region", { name: "À faire" });
    expect(within(todo).getByText("—")).toBeInTheDocument();
    expect(await within(screen.getByRole("region", { name: "Terminée" })).findByRole("link", { name: "Bilan" })).toBeInTheDocument();
  });

  it("shows the board for a stored mode it does not know, with neither button filled", async () => {
    backend();
    window.localStorage.setItem(VIEW_MODE_KEY, "grid");
    renderAt("/actions", <ActionsPage />);
    expect(await screen.findByRole("region", { name: "En cours" })).toBeInTheDocument();
    // An unknown status is listed, but in no column.
    await screen.findByRole("link", { name: "Appel Marie" });
    expect(screen.queryByRole("link", { name: "Relance" })).toBeNull();
    for (const name of ["Liste", "Kanban"]) expect(screen.getByRole("button", { name })).toHaveAttribute("aria-pressed", "false");
  });

  it("keeps the focus with a card whose status its form changed, on its button in its new column", async () => {
    let actions = stored.map((listed) => ({ ...listed }));
    installFakeBackend((command, args) => {
      if (command === "list_actions") return actions;
      if (command === "update_action") {
        const { id, input } = args as { id: string; input: Partial<Action> };
        actions = actions.map((listed) => (listed.id === id ? { ...listed, ...input } : listed));
        return actions.find((listed) => listed.id === id);
      }
      return command === "list_persons" ? [] : null;
    });
    window.localStorage.setItem(VIEW_MODE_KEY, "kanban");
    const user = userEvent.setup();
    renderAt("/actions", <ActionsPage />);
    const column = (name: string) => screen.getByRole("region", { name });
    await screen.findByRole("region", { name: "À faire" });
    await user.click(await within(column("À faire")).findByRole("button", { name: "Modifier Appel Marie" }));
    const dialog = await screen.findByRole("dialog");
    await user.selectOptions(within(dialog).getByLabelText("Statut"), "in progress");
    await user.click(within(dialog).getByRole("button", { name: "Enregistrer" }));
    const moved = await within(column("En cours")).findByRole("button", { name: "Modifier Appel Marie" });
    await waitFor(() => expect(moved).toHaveFocus());
  });

  it("creates an action from the form with every member", async () => {
    const fake = backend();
    const user = userEvent.setup();
    renderAt("/actions", <ActionsPage />);
    await screen.findByRole("link", { name: "Bilan" });
    await user.click(screen.getByRole("button", { name: "Ajouter" }));
    const dialog = await screen.findByRole("dialog", { name: "Ajouter Action" });
    // The editors are named by their labels.
    expect(within(dialog).getByRole("textbox", { name: "Préparation" })).toHaveAttribute("contenteditable", "true");
    expect(within(dialog).getByRole("textbox", { name: "Conclusion" })).toHaveAttribute("contenteditable", "true");
    await user.type(within(dialog).getByLabelText("Titre *"), "Déjeuner");
    await user.click(within(dialog).getByRole("option", { name: "Lise Meitner" }));
    await user.selectOptions(within(dialog).getByLabelText("Type de discussion"), "meeting");
    await user.click(within(dialog).getByRole("button", { name: "Enregistrer" }));
    await waitFor(() => expect(fake.commands()).toContain("create_action"));
    const input = fake.calls.find((call) => call.command === "create_action")!.args.input as Record<string, unknown>;
    expect(input).toMatchObject({
      title: "Déjeuner",
      status: "to do",
      preparation: null,
      conclusion: null,
      completedDate: null,
      discussionType: "meeting",
      toPersonIds: ["p3"],
    });
    expect(input.scheduledDate).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });
});
