import type { Company, Person, TagIdMap } from "../../api/types";

export interface PeopleFilters {
  circle: string;
  tag: string;
}

export const PEOPLE_TABLE = "persons";
export const peopleTableDefaults = {
  sortKey: null,
  sortDir: "asc" as const,
  filters: { circle: "", tag: "" },
};

/** The persons that pass the circle and tag filters, in list order; "" lets every person pass. */
export function filterPersons(persons: Person[], filters: PeopleFilters, tagIds: TagIdMap): Person[] {
  const { circle, tag } = filters;
  if (circle === "" && tag === "") return persons;
  return persons.filter(
    (person) =>
      (circle === "" || String(person.circleOfRelation ?? "") === circle) &&
      (tag === "" || (tagIds[person.id] ?? []).includes(tag)),
  );
}

/** Company names by id, built once per companies list. */
export function companyNamesById(companies: Company[]): Map<string, string> {
  return new Map(companies.map((company) => [company.id, company.name]));
}

/** The circle passed by the dashboard's tiles in the navigation state, if any. */
export function circleFilterFrom(state: unknown): string {
  if (state === null || typeof state !== "object") return "";
  const circle = (state as { circleFilter?: unknown }).circleFilter;
  return typeof circle === "string" ? circle : "";
}
