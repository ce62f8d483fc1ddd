/**
 * Every route of the program, written once. Pages, the navigation, the search results and the
 * route table build their links here; no other file spells a route.
 */
export type RecordKind = "person" | "company" | "action" | "project";

/** Route patterns as the router matches them (without the leading "/"). */
export const routePatterns = {
  people: "people",
  person: "people/:id",
  companies: "company",
  company: "company/:id",
  actions: "actions",
  action: "actions/:id",
  projects: "projects",
  project: "projects/:id",
  calendar: "calendar",
  settings: "settings",
  guide: "guide",
} as const;

const listPaths: Record<RecordKind, string> = {
  person: "/people",
  company: "/company",
  action: "/actions",
  project: "/projects",
};

const recordPath = (kind: RecordKind) => (id: string) => `${listPaths[kind]}/${encodeURIComponent(id)}`;

export const paths = {
  dashboard: () => "/",
  people: () => listPaths.person,
  person: recordPath("person"),
  companies: () => listPaths.company,
  company: recordPath("company"),
  actions: () => listPaths.action,
  action: recordPath("action"),
  projects: () => listPaths.project,
  project: recordPath("project"),
  calendar: () => "/calendar",
  settings: () => "/settings",
  guide: () => "/guide",
};

/**
 * The navigation state the people list reads when it opens: the circle ("1" to "4") to filter
 * on, set by the dashboard's circle tiles.
 */
export interface PeopleListState {
  circleFilter?: string;
}

/** The list page of a record kind. */
export function listPath(kind: RecordKind): string {
  return listPaths[kind];
}

/** The detail page of one record of a kind. */
export function detailPath(kind: RecordKind, id: string): string {
  return recordPath(kind)(id);
}

export function isRecordKind(value: string): value is RecordKind {
  return Object.hasOwn(listPaths, value);
}
