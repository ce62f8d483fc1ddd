import type { Action, Company, Person, Project } from "../../api/types";
import type { NamedItem } from "../../components";

export interface CompanyRelations {
  parent: NamedItem | null;
  subsidiaries: NamedItem[];
  employees: Person[];
  projects: NamedItem[];
  actions: Action[];
}

const named = (record: { id: string; name: string }): NamedItem => ({ id: record.id, name: record.name });

/**
 * Everything the company's page links to, from the loaded lists, each list in
 * the order it came in. Mutual parents need no guard: only direct links are
 * followed. An action addressed to several employees is listed once.
 */
export function companyRelations(
  company: Company,
  companiesById: Map<string, Company>,
  companies: Company[],
  persons: Person[],
  projects: Project[],
  actions: Action[],
): CompanyRelations {
  const parent = company.parentCompanyId === null ? undefined : companiesById.get(company.parentCompanyId);
  const employees = persons.filter((person) => person.currentCompanyId === company.id);
  const employeeIds = new Set(employees.map((person) => person.id));
  return {
    parent: parent ? named(parent) : null,
    subsidiaries: companies.filter((other) => other.parentCompanyId === company.id).map(named),
    employees,
    projects: projects.filter((project) => (project.companyIds ?? []).includes(company.id)).map(named),
    actions: actions.filter((action) => (action.toPersonIds ?? []).some((id) => employeeIds.has(id))),
  };
}
