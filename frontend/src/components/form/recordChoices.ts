import type { Company, Person } from "../../api/types";
import { fullName } from "../../lib/format";
import { perList } from "../../lib/perList";
import type { MultiSelectOption } from "../MultiSelect";
import type { ChoiceOption } from "./fields";

// Made once per version of the persons or companies list: a form that opens
// again on the same list draws from the same arrays, and a choice whose
// options did not change is not drawn again while the user types.

/** Every person as a checkbox option: the id, the full name as label, in the list's order. */
export const personOptions = perList((persons: Person[]): MultiSelectOption[] =>
  persons.map((person) => ({ id: person.id, label: fullName(person) })),
);

/** The same options as entries of a choice. */
export const asChoices = perList((options: MultiSelectOption[]): ChoiceOption[] =>
  options.map(({ id, label }) => ({ value: id, label })),
);

/** Every company as an entry of a choice: the id, shown by name, in the list's order. */
export const companyOptions = perList((companies: Company[]): MultiSelectOption[] =>
  companies.map((company) => ({ id: company.id, label: company.name })),
);
