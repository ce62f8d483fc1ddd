// Records seeded through the page's own commands: every member of each input, null or empty
// unless the test gives it.
import assert from "node:assert/strict";

export const personInput = (fields = {}) => ({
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
  ...fields,
});

export const companyInput = (fields = {}) => ({
  name: "",
  website: null,
  sector: null,
  size: null,
  numberOfEmployees: null,
  description: null,
  priority: null,
  parentCompanyId: null,
  projectIds: [],
  ...fields,
});

export const projectInput = (fields = {}) => ({ name: "", description: null, status: "Active", companyIds: [], ...fields });

export const actionInput = (fields = {}) => ({
  title: "",
  status: "to do",
  preparation: null,
  conclusion: null,
  scheduledDate: "2026-12-20T09:00:00.000Z",
  completedDate: null,
  discussionType: null,
  toPersonIds: [],
  ...fields,
});

// Calls `command` and answers its result, failing the test when the command fails.
export async function ok(app, command, args = {}) {
  const reply = await app.invoke(command, args);
  assert.equal(reply.ok, true, `${command}: ${JSON.stringify(reply)}`);
  return reply.value;
}
