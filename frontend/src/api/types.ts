// JSON forms of the records exchanged with the back end.

export interface Person {
  id: string;
  firstName: string;
  lastName: string;
  department: string | null;
  role: string | null;
  mobilePhone: string | null;
  professionalEmail: string | null;
  otherEmails: string[];
  additionalInformation: string | null;
  circleOfRelation: number | null;
  birthday: string | null;
  currentCompanyId: string | null;
  primarySourceId: string | null;
  directManagerId: string | null;
  secondarySourceIds: string[];
  createdAt: string;
  updatedAt: string;
}

export type PersonInput = Omit<Person, "id" | "createdAt" | "updatedAt">;

export interface Company {
  id: string;
  name: string;
  website: string | null;
  sector: string | null;
  size: string | null;
  numberOfEmployees: number | null;
  description: string | null;
  priority: number | null;
  parentCompanyId: string | null;
  projectIds: string[];
  createdAt: string;
  updatedAt: string;
}

export type CompanyInput = Omit<Company, "id" | "createdAt" | "updatedAt">;

export interface Action {
  id: string;
  title: string;
  /** "to do", "in progress" or "done"; imports may bring other texts. */
  status: string;
  preparation: string | null;
  conclusion: string | null;
  scheduledDate: string;
  completedDate: string | null;
  discussionType: string | null;
  toPersonIds: string[];
  createdAt: string;
  updatedAt: string;
}

export type ActionInput = Omit<Action, "id" | "createdAt" | "updatedAt">;

export interface Project {
  id: string;
  name: string;
  description: string | null;
  /** "Active" or "Inactive"; imports may bring other texts. */
  status: string;
  companyIds: string[];
  createdAt: string;
  updatedAt: string;
}

export type ProjectInput = Omit<Project, "id" | "createdAt" | "updatedAt">;

export interface Tag {
  id: string;
  name: string;
  color: string | null;
  createdAt: string;
}

export interface TagInput {
  name: string;
  color: string | null;
}

export interface Note {
  id: string;
  entityType: string;
  entityId: string;
  content: string;
  createdAt: string;
  updatedAt: string;
}

export interface NoteInput {
  entityType: string;
  entityId: string;
  content: string;
}

export interface Attachment {
  id: string;
  entityType: string;
  entityId: string;
  fileName: string;
  storedPath: string;
  mimeType: string | null;
  sizeBytes: number | null;
  createdAt: string;
}

export interface DashboardStats {
  personsCount: number;
  companiesCount: number;
  actionsCount: number;
  projectsCount: number;
  circleCounts: number[];
  overdueActions: Action[];
  upcomingActions: Action[];
  staleContactsCount: number;
  overdueActionsCount: number;
}

export interface SearchResult {
  id: string;
  entityType: string;
  title: string;
  subtitle: string | null;
}

export interface ActivityPoint {
  date: string;
  count: number;
}

export interface BackupInfo {
  name: string;
  path: string;
  sizeBytes: number;
  modified: string;
}

export type CsvEntity = "persons" | "companies" | "actions" | "projects";

export interface LinkedInImportResult {
  total: number;
  created: number;
  updated: number;
  skipped: number;
  companiesCreated: number;
}

export type UpdateStatus =
  | { status: "up_to_date" }
  | { status: "available"; version: string; notes: string | null; pub_date: string | null }
  | { status: "error"; message: string };

export type DownloadEvent =
  | { event: "started"; data: { contentLength: number | null } }
  | { event: "progress"; data: { chunkLength: number } }
  | { event: "finished" }
  | { event: "installing" };

/** Person id (or company id) to the ids of its tags; records without tags are absent. */
export type TagIdMap = Record<string, string[]>;

/** The `current_user` setting as the front end reads it. */
export interface UserProfile {
  firstName: string;
  lastName: string;
  email: string;
  [member: string]: unknown;
}
