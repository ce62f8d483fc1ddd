import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { i18n } from "../../i18n";
import { installFakeBackend } from "../../test/fakeBackend";
import { queryWrapper, testQueryClient } from "../../test/queryWrapper";
import { choiceTexts, chooseRecord } from "../../test/recordChoice";
import { makeCompany, makeProject } from "../../test/records";
import { CompanyForm } from "./CompanyForm";

const acme = makeCompany({
  id: "a",
  name: "Acme",
  size: "PME",
  sector: "Aéronautique",
  website: "acme.com",
  projectIds: ["y"],
  numberOfEmployees: 12,
});
const lists: Record<string, unknown> = {
  list_companies: [acme, makeCompany({ id: "b", name: "Borealis" })],
  list_projects: [makeProject({ id: "x", name: "Relance" }), makeProject({ id: "y", name: "Salon" })],
};

function renderForm(props: Partial<Parameters<typeof CompanyForm>[0]> = {}, answers = lists) {
  installFakeBackend((command) => answers[command] ?? null);
  const onSubmit = vi.fn();
  render(<CompanyForm onSubmit={onSubmit} onCancel={() => {}} submitting={false} {...props} />, {
    wrapper: queryWrapper(testQueryClient()),
  });
  return onSubmit;
}

const optionTexts = (label: string) =>
  within(screen.getByLabelText(label)).getAllByRole("option").map((option) => option.textContent);
const save = (name = "Enregistrer") => userEvent.click(screen.getByRole("button", { name }));

describe("CompanyForm", () => {
  afterEach(async () => {
    await i18n.changeLanguage("fr");
  });

  it("sends a new company with the chosen values and nulls for what was left empty", async () => {
    const onSubmit = renderForm();
    await userEvent.type(screen.getByLabelText("Nom *"), "Nordwind");
    await userEvent.selectOptions(screen.getByLabelText("Secteur d'activité"), "Bank");
    await userEvent.selectOptions(screen.getByLabelText("Taille"), "PME");
    await userEvent.type(screen.getByLabelText("Nombre d'employés"), "0");
    await userEvent.selectOptions(screen.getByLabelText("Priorité"), "2");
    await chooseRecord("Entreprise mère", "Borealis");
    await save();
    expect(onSubmit).toHaveBeenCalledWith({
      name: "Nordwind",
      website: null,
      sector: "Bank",
      size: "PME",
      numberOfEmployees: 0,
      description: null,
      priority: 2,
      parentCompanyId: "b",
      projectIds: [],
    });
    expect(optionTexts("Taille")).toEqual(["—", "Micro-entreprise", "PME", "ETI", "Grande entreprise"]);
    expect(optionTexts("Secteur d'activité")).toHaveLength(31);
  });

  it("never offers the edited company as its own parent", async () => {
    renderForm({ initial: acme });
    expect(await choiceTexts("Entreprise mère", "Borealis")).toEqual(["—", "Borealis"]);
  });

  it("in English keeps a size and a sector it cannot show, showing “—” for them", async () => {
    await i18n.changeLanguage("en");
    const onSubmit = renderForm({ initial: acme });
    await screen.findByRole("option", { name: "Relance" });
    expect(screen.getByLabelText<HTMLSelectElement>("Size").selectedOptions[0].textContent).toBe("—");
    expect(screen.getByLabelText<HTMLSelectElement>("Sector").selectedOptions[0].textContent).toBe("—");
    expect(optionTexts("Size")).toEqual(["—", "Micro", "SME", "Mid-market", "Enterprise"]);
    await userEvent.clear(screen.getByLabelText("Website"));
    await userEvent.clear(screen.getByLabelText("Employees"));
    await save("Save");
    expect(onSubmit).toHaveBeenCalledWith(
      expect.objectContaining({ size: "PME", sector: "Aéronautique", website: null, numberOfEmployees: null }),
    );
  });

  it("ticks projects in their list and unticks them by their pills, keeping the order of the ticks", async () => {
    const onSubmit = renderForm({ initial: acme });
    const pill = (name: string) => screen.queryByRole("button", { name: `Retirer ${name}` });
    await screen.findByRole("option", { name: "Relance" });
    expect(pill("Relance")).toBeNull();
    expect(screen.getByRole("option", { name: "Salon" })).toHaveAttribute("aria-selected", "true");
    await userEvent.click(screen.getByRole("option", { name: "Relance" }));
    await userEvent.click(pill("Salon")!);
    expect(pill("Salon")).toBeNull();
    expect(screen.getByRole("option", { name: "Salon" })).toHaveAttribute("aria-selected", "false");
    await userEvent.click(screen.getByRole("option", { name: "Salon" }));
    await save();
    expect(onSubmit.mock.calls[0][0].projectIds).toEqual(["x", "y"]);
    await userEvent.click(pill("Relance")!);
    await save();
    expect(onSubmit.mock.calls[1][0].projectIds).toEqual(["y"]);
  });

  it("has no projects row while there is no project, and sends the stored links back unchanged", async () => {
    const onSubmit = renderForm({ initial: acme }, { ...lists, list_projects: [] });
    await choiceTexts("Entreprise mère", "Borealis");
    expect(screen.queryByRole("group", { name: "Projets associés" })).toBeNull();
    await save();
    expect(onSubmit.mock.calls[0][0].projectIds).toEqual(["y"]);
  });

  it("leaves an empty name or a negative number of employees to the form's validation", async () => {
    const onSubmit = renderForm();
    await save();
    await userEvent.type(screen.getByLabelText("Nom *"), "Nordwind");
    await userEvent.type(screen.getByLabelText("Nombre d'employés"), "-3");
    await save();
    expect(onSubmit).not.toHaveBeenCalled();
    expect(screen.getByLabelText<HTMLInputElement>("Nombre d'employés").validity.valid).toBe(false);
  });
});
