import type { Action, Company, Person } from "../../api/types";
import type { NamedItem } from "../../components";
import { fullName } from "../../lib/format";

export interface PersonRelations {
  company: NamedItem | null;
  primarySource: NamedItem | null;
  directManager: NamedItem | null;
  secondarySources: NamedItem[];
  primarySourceFor: NamedItem[];
  directReports: NamedItem[];
  actions: Action[];
}

const named = (person: Person): NamedItem => ({ id: person.id, name: fullName(person) });

/**
 * Everything the person's page links to, both ways, from the loaded lists.
 * Ids that match no record are left out; lists keep the order of the list
 * they come from (the stored order for secondary sources).
 */
export function personRelations(
  person: Person,
  personsById: Map<string, Person>,
  persons: Person[],
  companiesById: Map<string, Company>,
  actions: Action[],
): PersonRelations {
  const lookup = (id: string | null) => (id === null ? undefined : personsById.get(id));
  const company = person.currentCompanyId === null ? undefined : companiesById.get(person.currentCompanyId);
  const primarySource = lookup(person.primarySourceId);
  const directManager = lookup(person.directManagerId);
  return {
    company: company ? { id: company.id, name: company.name } : null,
    primarySource: primarySource ? named(primarySource) : null,
    directManager: directManager ? named(directManager) : null,
    secondarySources: (person.secondarySourceIds ?? []).flatMap((id) => {
      const source = personsById.get(id);
      return source ? [named(source)] : [];
    }),
    primarySourceFor: persons.filter((other) => other.primarySourceId === person.id).map(named),
    directReports: persons.filter((other) => other.directManagerId === person.id).map(named),
    actions: actions.filter((action) => (action.toPersonIds ?? []).includes(person.id)),
  };
}
