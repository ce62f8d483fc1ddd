import type { Action, Company, Person, Project } from "../api/types";
import { perList } from "./perList";
import { byId } from "./records";

/**
 * The records of a list by each id they point at (a manager, a company, a
 * recipient…), each group in the list's order and holding a record once even
 * when it names the same id twice. Made once per list version: a detail page
 * then finds what points at its record without reading the whole list again.
 */
export function groupByLink<R>(records: readonly R[], linksOf: (record: R) => readonly (string | null)[]): Map<string, R[]> {
  const groups = new Map<string, R[]>();
  for (const record of records) {
    for (const id of linksOf(record)) {
      if (id === null) continue;
      const group = groups.get(id);
      if (group === undefined) groups.set(id, [record]);
      else if (group[group.length - 1] !== record) group.push(record);
    }
  }
  return groups;
}

/** Records by id, made once per list version. */
export const indexedById = perList(byId) as <R extends { id: string }>(records: R[]) => Map<string, R>;

export const personsByPrimarySource = perList((persons: Person[]) => groupByLink(persons, (p) => [p.primarySourceId]));
export const personsByManager = perList((persons: Person[]) => groupByLink(persons, (p) => [p.directManagerId]));
export const personsByCompany = perList((persons: Person[]) => groupByLink(persons, (p) => [p.currentCompanyId]));
export const companiesByParent = perList((companies: Company[]) => groupByLink(companies, (c) => [c.parentCompanyId]));
export const projectsByCompany = perList((projects: Project[]) => groupByLink(projects, (p) => p.companyIds ?? []));
export const actionsByRecipient = perList((actions: Action[]) => groupByLink(actions, (a) => a.toPersonIds ?? []));

/** Where each action stands in its list, to merge groups back into the list's order. */
const actionPositions = perList((actions: Action[]) => new Map(actions.map((action, index) => [action, index])));

/** The actions addressed to any of the persons, each once, in the order of the actions list. */
export function actionsAddressedTo(actions: Action[], personIds: Iterable<string>): Action[] {
  const byRecipient = actionsByRecipient(actions);
  const found = new Set<Action>();
  for (const id of personIds) for (const action of byRecipient.get(id) ?? []) found.add(action);
  if (found.size === 0) return [];
  const positions = actionPositions(actions);
  return [...found].sort((a, b) => (positions.get(a) ?? 0) - (positions.get(b) ?? 0));
}
