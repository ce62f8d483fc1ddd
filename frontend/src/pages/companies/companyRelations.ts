import type { Action, Company, Person, Project } from "../../api/types";
import type { NamedItem } from "../../components";
import {
  actionsAddressedTo,
  companiesByParent,
  indexedById,
  personsByCompany,
  projectsByCompany,
} from "../../lib/recordIndexes";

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
 * followed. An action addressed to several employees is listed once. Each
 * list is indexed once per version, so a page costs what it shows.
 */
export function companyRelations(
  company: Company,
  companies: Company[],
  persons: Person[],
  projects: Project[],
  actions: Action[],
): CompanyRelations {
  const parent = company.parentCompanyId === null ? undefined : indexedById(companies).get(company.parentCompanyId);
  const employees = personsByCompany(persons).get(company.id) ?? [];
  return {
    parent: parent ? named(parent) : null,
    subsidiaries: (companiesByParent(companies).get(company.id) ?? []).map(named),
    employees,
    projects: (projectsByCompany(projects).get(company.id) ?? []).map(named),
    actions: actionsAddressedTo(actions, employees.map((person) => person.id)),
  };
}
