/**
 * The facts of each record kind, written once: its route, its label keys, its query keys, the
 * lists a change of it can alter and its CSV entity. The routes, the navigation, the list pages,
 * the query keys and the invalidations read them here.
 */
import type { CsvEntity } from "../api/types";

export type RecordKind = "person" | "company" | "action" | "project";

export interface RecordKindFacts {
  /** The list's route segment ("people" gives "/people" and "/people/:id"). */
  route: string;
  /** The navigation entry's label. */
  navLabelKey: string;
  /** The title ("<kind>.plural") and add title ("<kind>.singular") keys. */
  pluralKey: string;
  singularKey: string;
  /** What a screen reader hears once a new record of the kind is saved, with its `name`. */
  addedKey: string;
  /** The list's query key; a single record's key is `[kind, id]`. */
  listKey: readonly [string];
  /**
   * The other lists a change of this kind can alter, besides its own: those whose records hold
   * links the change rewrites (a deleted person leaves its actions, a company's project links are
   * the projects' company links), the dashboard's figures and the search hits, which carry names
   * and titles.
   */
  alsoShownIn: readonly (readonly [string])[];
  /** The entity the CSV export names. */
  csvEntity: CsvEntity;
}

const dashboard = ["dashboard"] as const;
const search = ["search"] as const;

export const recordKinds = {
  person: {
    route: "people",
    navLabelKey: "nav.people",
    pluralKey: "person.plural",
    singularKey: "person.singular",
    addedKey: "person.added",
    listKey: ["persons"],
    alsoShownIn: [["actions"], dashboard, search],
    csvEntity: "persons",
  },
  company: {
    route: "company",
    navLabelKey: "nav.companies",
    pluralKey: "company.plural",
    singularKey: "company.singular",
    addedKey: "company.added",
    listKey: ["companies"],
    alsoShownIn: [["persons"], ["projects"], dashboard, search],
    csvEntity: "companies",
  },
  action: {
    route: "actions",
    navLabelKey: "nav.actions",
    pluralKey: "action.plural",
    singularKey: "action.singular",
    addedKey: "action.added",
    listKey: ["actions"],
    alsoShownIn: [dashboard, search],
    csvEntity: "actions",
  },
  project: {
    route: "projects",
    navLabelKey: "nav.projects",
    pluralKey: "project.plural",
    singularKey: "project.singular",
    addedKey: "project.added",
    listKey: ["projects"],
    alsoShownIn: [["companies"], dashboard, search],
    csvEntity: "projects",
  },
} as const satisfies Record<RecordKind, RecordKindFacts>;

/** The kinds in the navigation's order. */
export const recordKindOrder: readonly RecordKind[] = ["person", "company", "action", "project"];

export function isRecordKind(value: string): value is RecordKind {
  return Object.hasOwn(recordKinds, value);
}
