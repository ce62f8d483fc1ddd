import type { Action, Company, Person, Project, Tag } from "../api/types";

// Whole records as the back end answers them, with only what a test cares about given.
const STAMP = "2025-01-02T03:04:05.000Z";

export const makePerson = (fields: Partial<Person> & { id: string }): Person => ({
  firstName: "",
  lastName: "",
  department: null,
  role: null,
  mobilePhone: null,
  professionalEmail: null,
  otherEmails: [],
  additionalInformation: null,
  circleOfRelation: null,
  birthday: null,
  currentCompanyId: null,
  primarySourceId: null,
  directManagerId: null,
  secondarySourceIds: [],
  createdAt: STAMP,
  updatedAt: STAMP,
  ...fields,
});

export const makeCompany = (fields: Partial<Company> & { id: string; name: string }): Company => ({
  website: null,
  sector: null,
  size: null,
  numberOfEmployees: null,
  description: null,
  priority: null,
  parentCompanyId: null,
  projectIds: [],
  createdAt: STAMP,
  updatedAt: STAMP,
  ...fields,
});

export const makeAction = (fields: Partial<Action> & { id: string; title: string }): Action => ({
  status: "to do",
  preparation: null,
  conclusion: null,
  scheduledDate: STAMP,
  completedDate: null,
  discussionType: null,
  toPersonIds: [],
  createdAt: STAMP,
  updatedAt: STAMP,
  ...fields,
});

export const makeProject = (fields: Partial<Project> & { id: string; name: string }): Project => ({
  description: null,
  status: "Active",
  companyIds: [],
  createdAt: STAMP,
  updatedAt: STAMP,
  ...fields,
});

export const makeTag = (id: string, name: string, color: string | null = "#6366f1"): Tag => ({
  id,
  name,
  color,
  createdAt: STAMP,
});

/** What a form sends for a record: its members but its id and timestamps. */
export function inputOf<R extends { id: string; createdAt: string; updatedAt: string }>(
  record: R,
): Omit<R, "id" | "createdAt" | "updatedAt"> {
  const { id: _id, createdAt: _createdAt, updatedAt: _updatedAt, ...input } = record;
  return input;
}
