import type { Company, Person, Project } from "../../api/types";
import { fullName } from "../../lib/format";
import { perList } from "../../lib/perList";
import type { MultiSelectOption } from "../MultiSelect";

// Made once per version of the persons or companies list: a form that opens
// again on the same list draws from the same arrays, and the filter's keys
// made for one (lower-cased labels) serve the next.

/** Every person as a checkbox option: the id, the full name as label, in the list's order. */
export const personOptions = perList((persons: Person[]): MultiSelectOption[] =>
  persons.map((person) => ({ id: person.id, label: fullName(person) })),
);

/** Every company as an option: the id, the name as label, in the list's order. */
export const companyOptions = perList((companies: Company[]): MultiSelectOption[] =>
  companies.map((company) => ({ id: company.id, label: company.name })),
);

/** Every project as an option: the id, the name as label, in the list's order. */
export const projectOptions = perList((projects: Project[]): MultiSelectOption[] =>
  projects.map((project) => ({ id: project.id, label: project.name })),
);
