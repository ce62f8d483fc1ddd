/**
 * Every route of the program, written once (a record kind's own segment comes from its facts in
 * recordKinds.ts). Pages, the navigation, the search results and the route table build their
 * links here; no other file spells a route.
 */
import { isRecordKind, recordKinds, type RecordKind } from "./recordKinds";

export { isRecordKind, type RecordKind };

/** Route patterns as the router matches them (without the leading "/"). */
export const routePatterns = {
  people: recordKinds.person.route,
  person: `${recordKinds.person.route}/:id`,
  companies: recordKinds.company.route,
  company: `${recordKinds.company.route}/:id`,
  actions: recordKinds.action.route,
  action: `${recordKinds.action.route}/:id`,
  projects: recordKinds.project.route,
  project: `${recordKinds.project.route}/:id`,
  calendar: "calendar",
  settings: "settings",
  guide: "guide",
} as const;

const listPathOf = (kind: RecordKind) => `/${recordKinds[kind].route}`;

const recordPath = (kind: RecordKind) => (id: string) => `${listPathOf(kind)}/${encodeURIComponent(id)}`;

export const paths = {
  dashboard: () => "/",
  people: () => listPathOf("person"),
  person: recordPath("person"),
  companies: () => listPathOf("company"),
  company: recordPath("company"),
  actions: () => listPathOf("action"),
  action: recordPath("action"),
  projects: () => listPathOf("project"),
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
  return listPathOf(kind);
}

/** The detail page of one record of a kind. */
export function detailPath(kind: RecordKind, id: string): string {
  return recordPath(kind)(id);
}
