// Records seeded through the page's own commands: every member of each input, null or empty
// unless the test gives it, as the page's forms send them.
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
  scheduledDate: "2030-01-15T09:00:00.000Z",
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

const inputs = { person: personInput, company: companyInput, project: projectInput, action: actionInput };

// Creates a record of `kind` ("person", "company", "project", "action") with the members given,
// and answers it as stored.
export const create = (app, kind, fields) => ok(app, `create_${kind}`, { input: inputs[kind](fields) });

// The stored text of a local time in the page's zone, `days` days from today at `hour`:`minute`,
// as the page writes it (UTC with milliseconds and Z).
export function localMoment(app, days, hour, minute = 0) {
  return app.session.execute(
    `const [days, hour, minute] = arguments;
     const moment = new Date();
     moment.setDate(moment.getDate() + days);
     moment.setHours(hour, minute, 0, 0);
     return moment.toISOString();`,
    days,
    hour,
    minute,
  );
}

// The page's local date `days` days from today, as YYYY-MM-DD.
export function localDayKey(app, days) {
  return app.session.execute(
    `const moment = new Date();
     moment.setDate(moment.getDate() + arguments[0]);
     const two = (n) => String(n).padStart(2, "0");
     return moment.getFullYear() + "-" + two(moment.getMonth() + 1) + "-" + two(moment.getDate());`,
    days,
  );
}
