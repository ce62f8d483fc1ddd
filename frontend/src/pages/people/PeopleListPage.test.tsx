import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import { CommandError, installFakeBackend } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { cellTexts, columnTexts, rowWithLink } from "../../test/table";
import { makeCompany, makePerson, makeTag } from "../../test/records";

const persons = [
  makePerson({ id: "m", firstName: "Marie", lastName: "Curie", circleOfRelation: 3, currentCompanyId: "c1" }),
  makePerson({ id: "a", firstName: "Ada", lastName: "Lovelace", circleOfRelation: 1 }),
  makePerson({ id: "n", firstName: "Nils", lastName: "Bohr" }),
];
const answers: Record<string, unknown> = {
  list_persons: persons,
  list_companies: [makeCompany({ id: "c1", name: "Sorbonne" })],
  list_tags: [makeTag("t1", "Client")],
  get_all_person_tag_ids: { m: ["t1"] },
  get_update_status: { status: "up_to_date" },
};

function backend(overrides: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  return installFakeBackend((command, args) => (overrides[command] ? overrides[command](args) : answers[command] ?? null));
}

// Goes to a page as a link would, with a navigation state.
function navigateWithState(path: string, state: unknown) {
  act(() => {
    window.history.pushState({ usr: state, key: "dash", idx: 1 }, "", path);
    window.dispatchEvent(new PopStateEvent("popstate"));
  });
}

describe("PeopleListPage", () => {
  it("shows each person with company, circle and tags, and filters by tag", async () => {
    backend();
    renderAt("/people");
    const row = await rowWithLink("Marie Curie");
    expect(cellTexts(row, 6)).toEqual([
      "Marie Curie",
      "—",
      "—",
      "Sorbonne",
      "3",
      "Client",
    ]);
    await userEvent.selectOptions(screen.getByLabelText("Tags"), "Client");
    expect(columnTexts()).toEqual(["Marie Curie"]);
  });

  it.each([
    ["fr", "Modifier", "Supprimer"],
    ["en", "Edit", "Delete"],
  ])("names each row's edit and delete buttons with its person (%s), under their one-word titles", async (language, edit, remove) => {
    await i18n.changeLanguage(language);
    try {
      backend();
      renderAt("/people");
      const row = await rowWithLink("Ada Lovelace");
      expect(within(row).getByRole("button", { name: `${edit} Ada Lovelace` })).toHaveAttribute("title", edit);
      expect(within(row).getByRole("button", { name: `${remove} Ada Lovelace` })).toHaveAttribute("title", remove);
    } finally {
      await i18n.changeLanguage("fr");
    }
  });

  it("sorts by company name in lower case, by code units, with the persons without one first", async () => {
    const staff = [
      makePerson({ id: "1", firstName: "Un", currentCompanyId: "beta" }),
      makePerson({ id: "2", firstName: "Deux", currentCompanyId: "umlaut" }),
      makePerson({ id: "3", firstName: "Trois" }),
      makePerson({ id: "4", firstName: "Quatre", currentCompanyId: "alpha" }),
      makePerson({ id: "5", firstName: "Cinq", currentCompanyId: "gone" }),
      makePerson({ id: "6", firstName: "Six", currentCompanyId: "Beta" }),
    ];
    const companies = [
      makeCompany({ id: "beta", name: "beta" }),
      makeCompany({ id: "Beta", name: "Beta" }),
      makeCompany({ id: "umlaut", name: "Ärzte" }),
      makeCompany({ id: "alpha", name: "Alpha" }),
    ];
    backend({ list_persons: () => staff, list_companies: () => companies });
    renderAt("/people");
    await rowWithLink("Un");
    await userEvent.click(screen.getByRole("button", { name: "Entreprise actuelle" }));
    expect(columnTexts()).toEqual(["Trois", "Cinq", "Quatre", "Un", "Six", "Deux"]);
    await userEvent.click(screen.getByRole("button", { name: /Entreprise actuelle/ }));
    expect(columnTexts()).toEqual(["Deux", "Un", "Six", "Quatre", "Trois", "Cinq"]);
  });

  it("applies the dashboard's circle once, then empties the history entry's state", async () => {
    backend();
    renderAt("/");
    navigateWithState("/people", { circleFilter: "3" });
    await screen.findByRole("link", { name: "Marie Curie" });
    expect(columnTexts()).toEqual(["Marie Curie"]);
    expect(screen.getByLabelText<HTMLSelectElement>("Cercle de relation").value).toBe("3");
    expect(window.history.state?.usr ?? null).toBeNull();
  });

  it("opens the add modal on Ctrl+N, creates, and closes once the save succeeded", async () => {
    const fake = backend({ create_person: () => persons[0] });
    renderAt("/people");
    await screen.findByRole("link", { name: "Marie Curie" });
    fireEvent.keyDown(document, { key: "n", ctrlKey: true });
    const dialog = await screen.findByRole("dialog", { name: "Ajouter Personne" });
    await userEvent.type(within(dialog).getByLabelText("Prénom *"), "Ana");
    await userEvent.type(within(dialog).getByLabelText("Nom *"), "Lima");
    await userEvent.click(within(dialog).getByRole("button", { name: "Enregistrer" }));
    await act(async () => {});
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(fake.calls.find((call) => call.command === "create_person")?.args.input).toMatchObject({
      firstName: "Ana",
      lastName: "Lima",
    });
  });

  it("keeps the confirmation open when the delete fails, and closes it when it succeeds", async () => {
    let fail = true;
    const fake = backend({
      delete_person: () => {
        if (fail) throw new CommandError("Database error: locked");
        return null;
      },
    });
    renderAt("/people");
    const row = await rowWithLink("Ada Lovelace");
    await userEvent.click(within(row).getByRole("button", { name: "Supprimer Ada Lovelace" }));
    await userEvent.click(screen.getByRole("button", { name: "Confirmer" }));
    await act(async () => {});
    expect(screen.getByRole("dialog", { name: "Confirmer" })).toBeInTheDocument();
    fail = false;
    await userEvent.click(screen.getByRole("button", { name: "Confirmer" }));
    await act(async () => {});
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(fake.calls.filter((call) => call.command === "delete_person").map((call) => call.args)).toEqual([
      { id: "a" },
      { id: "a" },
    ]);
  });

  it("hands the focus after a confirmed delete to the next row, else the one before, else the page's heading", async () => {
    let alive = persons;
    backend({
      list_persons: () => alive,
      delete_person: ({ id }) => {
        alive = alive.filter((person) => person.id !== id);
        return null;
      },
    });
    renderAt("/people");
    await rowWithLink("Marie Curie");
    const [first, second, third] = columnTexts() as string[];
    // Each step: the row deleted by keys, and the row whose link has the focus after (null: the heading).
    const steps: [string, string | null][] = [
      [first, second],
      [third, second],
      [second, null],
    ];
    for (const [deleted, next] of steps) {
      within(await rowWithLink(deleted)).getByRole("button", { name: `Supprimer ${deleted}` }).focus();
      await userEvent.keyboard("{Enter}");
      expect(screen.getByRole("button", { name: "Confirmer" })).toHaveFocus();
      await userEvent.keyboard("{Enter}");
      await waitFor(() => expect(screen.queryByRole("link", { name: deleted })).toBeNull());
      const target = next === null ? screen.getByRole("heading", { level: 1 }) : screen.getByRole("link", { name: next });
      expect(target).toHaveFocus();
    }
  });

  it("exports every person to the file chosen in the save dialog, and nothing when cancelled", async () => {
    let chosen: string | null = null;
    const fake = backend({ "plugin:dialog|save": () => chosen, export_csv: () => "ok" });
    renderAt("/people");
    await screen.findByRole("link", { name: "Marie Curie" });
    await userEvent.click(screen.getByRole("button", { name: "Exporter CSV" }));
    await act(async () => {});
    expect(fake.commands()).not.toContain("export_csv");
    chosen = "/tmp/people.csv";
    await userEvent.click(screen.getByRole("button", { name: "Exporter CSV" }));
    await act(async () => {});
    const dialog = fake.calls.find((call) => call.command === "plugin:dialog|save");
    expect(dialog?.args).toEqual({
      options: { defaultPath: "persons.csv", filters: [{ name: "CSV", extensions: ["csv"] }] },
    });
    expect(fake.calls.filter((call) => call.command === "export_csv").map((call) => call.args)).toEqual([
      { entity: "persons", path: "/tmp/people.csv" },
    ]);
  });
});
