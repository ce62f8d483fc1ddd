import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import { installFakeBackend } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { cellTexts, columnTexts, rowWithLink } from "../../test/table";
import { makeCompany, makeTag } from "../../test/records";

const companies = [
  makeCompany({ id: "a", name: "Acme", size: "PME", sector: "Bank", priority: null, website: "acme.com" }),
  makeCompany({ id: "b", name: "Borealis", size: "SME", sector: "Aéronautique", priority: 3 }),
  makeCompany({ id: "c", name: "Cygne", sector: "Telecom", priority: 1, website: "javascript:alert(1)" }),
];
const answers: Record<string, unknown> = {
  list_companies: companies,
  list_tags: [makeTag("t1", "Client")],
  get_all_company_tag_ids: { b: ["t1"] },
  get_update_status: { status: "up_to_date" },
};

function backend(extra: Record<string, unknown> = {}) {
  return installFakeBackend((command) => ({ ...answers, ...extra })[command] ?? null);
}

describe("CompaniesListPage", () => {
  afterEach(async () => {
    await i18n.changeLanguage("fr");
  });

  it("shows each company's sector label, stored size, priority, tags and website", async () => {
    backend();
    renderAt("/company");
    const row = await rowWithLink("Borealis");
    expect(cellTexts(row, 6)).toEqual([
      "Borealis",
      "Aéronautique",
      "SME",
      "3",
      "Client",
      "—",
    ]);
    expect(columnTexts(1)).toEqual(["Banque & Assurance", "Aéronautique", "Télécom"]);
  });

  it("sorts by priority with the companies without one last, and by sector label in the active language", async () => {
    backend();
    renderAt("/company");
    await screen.findByRole("link", { name: "Acme" });
    await userEvent.click(screen.getByRole("button", { name: "Priorité" }));
    expect(columnTexts(0)).toEqual(["Cygne", "Borealis", "Acme"]);
    await userEvent.click(screen.getByRole("button", { name: /Secteur/ }));
    expect(columnTexts(0)).toEqual(["Borealis", "Acme", "Cygne"]);
    await act(async () => {
      await i18n.changeLanguage("en");
    });
    expect(columnTexts(1)).toEqual(["Aéronautique", "Banking & Insurance", "Telecom"]);
  });

  it("filters by the size label of the active language, so a size saved in the other language is hidden", async () => {
    backend();
    renderAt("/company");
    await screen.findByRole("link", { name: "Acme" });
    await userEvent.selectOptions(screen.getByLabelText("Taille"), "PME");
    expect(columnTexts(0)).toEqual(["Acme"]);
    await userEvent.selectOptions(screen.getByLabelText("Taille"), "");
    await userEvent.selectOptions(screen.getByLabelText("Tags"), "Client");
    expect(columnTexts(0)).toEqual(["Borealis"]);
  });

  it("links only a web address, without opening the row; other schemes stay plain text", async () => {
    backend();
    renderAt("/company");
    const link = await screen.findByRole("link", { name: "acme.com" });
    expect(link).toHaveAttribute("href", "https://acme.com/");
    expect(link).toHaveAttribute("target", "_blank");
    expect(link).toHaveAttribute("rel", "noreferrer");
    link.addEventListener("click", (event) => event.preventDefault());
    await userEvent.click(link);
    expect(window.location.pathname).toBe("/company");
    expect(screen.getByText("javascript:alert(1)").closest("a")).toBeNull();
  });

  it("searches the texts shown but never the tags", async () => {
    backend();
    renderAt("/company");
    await screen.findByRole("link", { name: "Acme" });
    await userEvent.type(screen.getByRole("searchbox"), "client");
    expect(columnTexts(0)).toEqual(["Rien à afficher"]);
    await userEvent.clear(screen.getByRole("searchbox"));
    await userEvent.type(screen.getByRole("searchbox"), "banque");
    expect(columnTexts(0)).toEqual(["Acme"]);
  });

  it("opens the add modal on Ctrl+N and exports every company to the file chosen", async () => {
    const fake = backend({ "plugin:dialog|save": "/tmp/c.csv", export_csv: "ok" });
    renderAt("/company");
    await screen.findByRole("link", { name: "Acme" });
    fireEvent.keyDown(document, { key: "n", ctrlKey: true });
    expect(await screen.findByRole("dialog", { name: "Ajouter Entreprise" })).toBeInTheDocument();
    await userEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Annuler" }));
    await userEvent.click(screen.getByRole("button", { name: "Exporter CSV" }));
    await act(async () => {});
    expect(fake.calls.find((call) => call.command === "plugin:dialog|save")?.args).toEqual({
      options: { defaultPath: "companies.csv", filters: [{ name: "CSV", extensions: ["csv"] }] },
    });
    expect(fake.calls.find((call) => call.command === "export_csv")?.args).toEqual({
      entity: "companies",
      path: "/tmp/c.csv",
    });
  });
});
