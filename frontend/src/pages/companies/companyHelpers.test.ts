import { describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import type { Company } from "../../api/types";
import { makeAction, makeCompany, makePerson, makeProject } from "../../test/records";
import { seededNetwork } from "../../test/seededNetwork";
import { filterCompanies } from "./companiesList";
import { toggleChoice } from "../../components/MultiSelect";
import { companyFormValues, companyInputFrom, emptyCompany } from "./companyFormValues";
import { companyRelations } from "./companyRelations";
import { companySectors, sectorLabel, sectorLabeller } from "./companyVocabulary";

describe("sectorLabel", () => {
  it.each([
    ["fr", "Bank", "Banque & Assurance"],
    ["en", "Bank", "Banking & Insurance"],
    ["en", "JeuVideo", "Video Games"],
    ["fr", "Aéronautique", "Aéronautique"],
    ["fr", "a.b:c", "a.b:c"],
    ["fr", "{{sector}} $t(app.title)", "{{sector}} $t(app.title)"],
    ["fr", "", "—"],
    ["fr", null, "—"],
  ])("in %s, %j reads %j", async (language, sector, label) => {
    await i18n.changeLanguage(language);
    expect(sectorLabel(i18n.t, sector)).toBe(label);
    await i18n.changeLanguage("fr");
  });

  it("reads every sector, known or not, the same through a list's labeller, also from its memory", async () => {
    const sectors = [...companySectors, "Aéronautique", "{{sector}} $t(app.title)", "bank", "", null];
    for (const language of ["en", "fr"]) {
      await i18n.changeLanguage(language);
      const labelOf = sectorLabeller(i18n.t);
      for (const round of [1, 2]) {
        expect(sectors.map((sector) => labelOf(sector)), `${language}, round ${round}`).toEqual(
          sectors.map((sector) => sectorLabel(i18n.t, sector)),
        );
      }
    }
  });

  it("has a label in both languages for each of the 30 sectors", () => {
    expect(companySectors).toHaveLength(30);
    for (const sector of companySectors) {
      for (const language of ["fr", "en"]) {
        expect(i18n.exists(`company.sectors.${sector.toLowerCase()}`, { lng: language, fallbackLng: [] })).toBe(true);
      }
    }
  });
});

describe("filterCompanies", () => {
  const companies = [
    makeCompany({ id: "a", name: "A", size: "PME", priority: 1, sector: "Bank" }),
    makeCompany({ id: "b", name: "B", size: "SME", priority: null, sector: "Telecom" }),
    makeCompany({ id: "c", name: "C", size: null, priority: 5, sector: "Bank" }),
  ];
  const tagIds = { a: ["t1"], c: ["t1", "t2"] };
  const none = { size: "", priority: "", sector: "", tag: "" };
  it.each([
    [none, ["a", "b", "c"]],
    [{ ...none, size: "PME" }, ["a"]],
    [{ ...none, size: "SME" }, ["b"]],
    [{ ...none, priority: "5" }, ["c"]],
    [{ ...none, priority: "3" }, []],
    [{ ...none, sector: "Bank" }, ["a", "c"]],
    [{ ...none, tag: "t2" }, ["c"]],
    [{ ...none, sector: "Bank", tag: "t1", priority: "1" }, ["a"]],
  ])("%j keeps %j", (filters, ids) => {
    expect(filterCompanies(companies, filters, tagIds).map((company) => company.id)).toEqual(ids);
  });
});

describe("company form values", () => {
  it("sends empty optional texts as null, the name as typed, and exactly the 9 input members", () => {
    const input = companyInputFrom({ ...emptyCompany, name: " Acme ", numberOfEmployees: 0 });
    expect(input).toEqual({
      name: " Acme ",
      website: null,
      sector: null,
      size: null,
      numberOfEmployees: 0,
      description: null,
      priority: null,
      parentCompanyId: null,
      projectIds: [],
    });
  });

  it("takes a stored company's input members, absent texts as empty", () => {
    const values = companyFormValues(
      makeCompany({ id: "c", name: "Acme", size: "PME", website: null, projectIds: ["x"], priority: 2 }),
    );
    expect(Object.keys(values).sort()).toEqual(Object.keys(emptyCompany).sort());
    expect(values).toMatchObject({ size: "PME", website: "", projectIds: ["x"], priority: 2 });
  });

  it.each([
    [[], "x", ["x"]],
    [["x", "y"], "x", ["y"]],
    [["y"], "x", ["y", "x"]],
  ])("toggling in %j the id %s gives %j", (ids, id, toggled) => {
    expect(toggleChoice(ids, id, true)).toEqual(toggled);
  });
});

describe("companyRelations", () => {
  const nord = makeCompany({ id: "n", name: "Nord", parentCompanyId: "s" });
  const sud = makeCompany({ id: "s", name: "Sud", parentCompanyId: "n" });
  const est = makeCompany({ id: "e", name: "Est", parentCompanyId: "n" });
  const companies = [est, nord, sud];
  const persons = [
    makePerson({ id: "p1", firstName: "Ana", currentCompanyId: "n", role: "CTO" }),
    makePerson({ id: "p2", firstName: "Bo", currentCompanyId: "s" }),
    makePerson({ id: "p3", firstName: "Cy", currentCompanyId: "n" }),
  ];
  const projects = [
    makeProject({ id: "x", name: "Relance", companyIds: ["s", "n"] }),
    makeProject({ id: "y", name: "Autre", companyIds: ["s"] }),
  ];
  const actions = [
    makeAction({ id: "a1", title: "Appel", toPersonIds: ["p1", "p3"] }),
    makeAction({ id: "a2", title: "Mail", toPersonIds: ["p2"] }),
    makeAction({ id: "a3", title: "Rdv", toPersonIds: ["p2", "p3"] }),
  ];

  it("follows direct links only, so mutual parents show each other once, and lists each action once", () => {
    const relations = companyRelations(nord, companies, persons, projects, actions);
    expect(relations.parent).toEqual({ id: "s", name: "Sud" });
    expect(relations.subsidiaries).toEqual([
      { id: "e", name: "Est" },
      { id: "s", name: "Sud" },
    ]);
    expect(relations.employees.map((person) => person.id)).toEqual(["p1", "p3"]);
    expect(relations.projects).toEqual([{ id: "x", name: "Relance" }]);
    expect(relations.actions.map((action) => action.id)).toEqual(["a1", "a3"]);
  });

  it("shows no parent when the stored one is gone", () => {
    const orphan = makeCompany({ id: "o", name: "O", parentCompanyId: "gone" });
    expect(companyRelations(orphan, companies, [], [], []).parent).toBeNull();
  });
});

describe("companyRelations on a seeded network", () => {
  const { persons, companies, projects, actions } = seededNetwork(600);
  // What each card shows, read straight from the lists: the meaning the indexes must keep.
  const byReading = (company: Company) => {
    const parent = companies.find((other) => other.id === company.parentCompanyId);
    const employees = persons.filter((person) => person.currentCompanyId === company.id);
    const employeeIds = employees.map((person) => person.id);
    return {
      parent: parent ? { id: parent.id, name: parent.name } : null,
      subsidiaries: companies
        .filter((other) => other.parentCompanyId === company.id)
        .map(({ id, name }) => ({ id, name })),
      employees,
      projects: projects.filter((project) => project.companyIds.includes(company.id)).map(({ id, name }) => ({ id, name })),
      actions: actions.filter((action) => action.toPersonIds.some((id) => employeeIds.includes(id))),
    };
  };

  it("gives every company's page the same cards as reading the lists", () => {
    for (const company of companies) {
      expect(companyRelations(company, companies, persons, projects, actions)).toEqual(byReading(company));
    }
  });
});
