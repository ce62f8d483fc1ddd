import { screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { installAnswers, type Answers } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { makeAction, makeCompany, makePerson, makeProject } from "../../test/records";

const nord = makeCompany({
  id: "n",
  name: "Nord",
  sector: "Aéronautique",
  numberOfEmployees: 0,
  website: "javascript:alert(1)",
  parentCompanyId: "s",
});
const sud = makeCompany({ id: "s", name: "Sud", parentCompanyId: "n", website: "sud.example" });
const bare = makeCompany({ id: "b", name: "Bare" });

function backend(extra: Answers = {}) {
  return installAnswers({
    get_company: ({ id }) => [nord, sud, bare].find((company) => company.id === id) ?? null,
    list_companies: () => [bare, nord, sud],
    list_persons: () => [
      makePerson({ id: "p1", firstName: "Ana", lastName: "Lima", currentCompanyId: "n", role: "CTO" }),
      makePerson({ id: "p2", firstName: "Bo", lastName: "Berg", currentCompanyId: "n" }),
    ],
    list_projects: () => [makeProject({ id: "x", name: "Relance", companyIds: ["n"] })],
    list_actions: () => [makeAction({ id: "a1", title: "Appel", toPersonIds: ["p1", "p2"] })],
    get_update_status: () => ({ status: "up_to_date" }),
    ...extra,
  });
}

const rowValue = (label: string) => screen.getByText(label, { selector: "span" }).nextSibling?.textContent;

describe("CompanyDetailPage", () => {
  it("shows the fields, mutual parent and subsidiary, project pills, employees with roles and each action once", async () => {
    backend();
    renderAt("/company/n");
    expect(await screen.findByRole("heading", { level: 1, name: "Nord" })).toBeInTheDocument();
    expect(screen.getByText("Aéronautique", { selector: "p" })).toBeInTheDocument();
    expect(rowValue("Nombre d'employés")).toBe("0");
    expect(rowValue("Priorité")).toBe("—");
    expect(screen.getByText("javascript:alert(1)").closest("a")).toBeNull();
    const sudLinks = await screen.findAllByRole("link", { name: "Sud" });
    expect(sudLinks.map((link) => link.getAttribute("href"))).toEqual(["/company/s", "/company/s"]);
    expect(screen.getByRole("link", { name: "Relance" })).toHaveAttribute("href", "/projects/x");
    expect(screen.getByRole("link", { name: "Ana Lima" }).parentElement?.textContent).toBe("Ana Lima — CTO");
    expect(screen.getByRole("link", { name: "Bo Berg" }).parentElement?.textContent).toBe("Bo Berg");
    expect(screen.getAllByRole("link", { name: "Appel" })).toHaveLength(1);
  });

  it("has no subtitle without sector or size, and says so where nothing is linked", async () => {
    backend();
    renderAt("/company/b");
    const heading = await screen.findByRole("heading", { level: 1, name: "Bare" });
    expect(heading.nextSibling).toBeNull();
    expect(screen.getAllByText("Rien à afficher")).toHaveLength(3); // projects, employees, actions
  });

  it("links a website without a scheme as https", async () => {
    backend();
    renderAt("/company/s");
    expect(await screen.findByRole("link", { name: "sud.example" })).toHaveAttribute("href", "https://sud.example/");
  });

  it("returns to the companies list once the delete succeeded", async () => {
    const fake = backend({ delete_company: () => null });
    renderAt("/company/n");
    await userEvent.click(await screen.findByRole("button", { name: "Supprimer" }));
    await userEvent.click(screen.getByRole("button", { name: "Confirmer" }));
    expect(await screen.findByRole("heading", { level: 1, name: "Entreprises" })).toBeInTheDocument();
    expect(window.location.pathname).toBe("/company");
    expect(fake.calls.find((call) => call.command === "delete_company")?.args).toEqual({ id: "n" });
  });
});
