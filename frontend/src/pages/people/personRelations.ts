import type { Action, Company, Person } from "../../api/types";
import type { NamedItem } from "../../components";
import { fullName } from "../../lib/format";
import { actionsByRecipient, indexedById, personsByManager, personsByPrimarySource } from "../../lib/recordIndexes";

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
 * they come from (the stored order for secondary sources). Each list is
 * indexed once per version, so a page costs what it shows.
 */
export function personRelations(person: Person, persons: Person[], companies: Company[], actions: Action[]): PersonRelations {
  const personsById = indexedById(persons);
  const lookup = (id: string | null) => (id === null ? undefined : personsById.get(id));
  const company = person.currentCompanyId === null ? undefined : indexedById(companies).get(person.currentCompanyId);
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
    primarySourceFor: (personsByPrimarySource(persons).get(person.id) ?? []).map(named),
    directReports: (personsByManager(persons).get(person.id) ?? []).map(named),
    actions: actionsByRecipient(actions).get(person.id) ?? [],
  };
}
