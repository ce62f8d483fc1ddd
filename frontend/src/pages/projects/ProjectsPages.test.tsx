import { act, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import { installAnswers, type Answers } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { cellTexts, columnTexts, rowWithLink } from "../../test/table";
import { makeProject } from "../../test/records";

const projects = [
  makeProject({ id: "z", name: "Zénith", status: "Active", description: "Ligne 1\nLigne 2" }),
  makeProject({ id: "b", name: "Bilan", status: "Inactive" }),
  makeProject({ id: "p", name: "Pause", status: "Paused" }),
];

function backend(extra: Answers = {}) {
  return installAnswers({
    list_projects: () => projects,
    get_project: ({ id }) => projects.find((project) => project.id === id) ?? null,
    get_update_status: () => ({ status: "up_to_date" }),
    ...extra,
  });
}

describe("ProjectsListPage", () => {
  afterEach(async () => {
    await i18n.changeLanguage("fr");
  });

  it("shows statuses through the dictionaries and finds them by the label typed", async () => {
    backend();
    renderAt("/projects");
    const row = await rowWithLink("Pause");
    expect(cellTexts(row, 3)).toEqual([
      "Pause",
      "—",
      "Inactif",
    ]);
    await userEvent.type(screen.getByRole("searchbox"), "Inactif");
    expect(columnTexts()).toEqual(["Bilan", "Pause"]);
    await userEvent.clear(screen.getByRole("searchbox"));
    await userEvent.type(screen.getByRole("searchbox"), "actif");
    expect(columnTexts()).toEqual(["Zénith", "Bilan", "Pause"]);
  });

  it("filters by stored status and sorts by it, active first in both languages", async () => {
    backend();
    renderAt("/projects");
    await screen.findByRole("link", { name: "Pause" });
    await userEvent.selectOptions(screen.getByLabelText("Statut"), "Inactive");
    expect(columnTexts()).toEqual(["Bilan"]);
    await userEvent.selectOptions(screen.getByLabelText("Statut"), "");
    await act(async () => {
      await i18n.changeLanguage("en");
    });
    await userEvent.click(screen.getByRole("button", { name: "Status" }));
    expect(columnTexts()).toEqual(["Zénith", "Bilan", "Pause"]);
  });
});

describe("ProjectDetailPage", () => {
  it("shows the name, the status label as subtitle and the description with its line breaks", async () => {
    backend();
    renderAt("/projects/z");
    expect(await screen.findByRole("heading", { level: 1, name: "Zénith" })).toBeInTheDocument();
    expect(screen.getByText("Actif", { selector: "p" })).toBeInTheDocument();
    expect(screen.getByText(/Ligne 1/).textContent).toBe("Ligne 1\nLigne 2");
  });

  it("saves an edit with the company links kept, and returns to the list once the delete succeeded", async () => {
    const linked = makeProject({ id: "l", name: "Lien", companyIds: ["c1"] });
    const fake = backend({
      get_project: () => linked,
      update_project: () => linked,
      delete_project: () => null,
    });
    renderAt("/projects/l");
    await userEvent.click(await screen.findByRole("button", { name: "Modifier Lien" }));
    const dialog = await screen.findByRole("dialog", { name: "Modifier — Lien" });
    await userEvent.type(within(dialog).getByLabelText("Description"), "Suivi");
    await userEvent.click(within(dialog).getByRole("button", { name: "Enregistrer" }));
    await act(async () => {});
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(fake.calls.find((call) => call.command === "update_project")?.args).toEqual({
      id: "l",
      input: { name: "Lien", description: "Suivi", status: "Active", companyIds: ["c1"] },
    });

    await userEvent.click(screen.getByRole("button", { name: "Supprimer" }));
    await userEvent.click(screen.getByRole("button", { name: "Confirmer" }));
    expect(await screen.findByRole("heading", { level: 1, name: "Projets" })).toBeInTheDocument();
    expect(window.location.pathname).toBe("/projects");
  });
});
