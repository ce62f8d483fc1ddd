import { recordKinds } from "../routes/recordKinds";

/** Query keys: the first element names the family, which is also the prefix invalidations use. */
export const queryKeys = {
  currentUser: ["current_user"] as const,
  persons: recordKinds.person.listKey,
  person: (id: string) => ["person", id] as const,
  companies: recordKinds.company.listKey,
  company: (id: string) => ["company", id] as const,
  actions: recordKinds.action.listKey,
  action: (id: string) => ["action", id] as const,
  projects: recordKinds.project.listKey,
  project: (id: string) => ["project", id] as const,
  dashboard: ["dashboard"] as const,
  dashboardCardFlags: ["dashboard-card-flags"] as const,
  tags: ["tags"] as const,
  allPersonTagIds: ["all-person-tag-ids"] as const,
  allCompanyTagIds: ["all-company-tag-ids"] as const,
  personTags: (personId: string) => ["person-tags", personId] as const,
  companyTags: (companyId: string) => ["company-tags", companyId] as const,
  search: (query: string) => ["search", query] as const,
  attachments: (entityType: string, entityId: string) =>
    ["attachments", entityType, entityId] as const,
};

/** A non-empty text: the condition on which a hook given an id runs. */
export function isSet(value: string | null | undefined): value is string {
  return typeof value === "string" && value.length > 0;
}
