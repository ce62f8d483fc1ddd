// Record inputs for seeding through app.invoke, every member present as the page sends them.

export function personInput(firstName, lastName) {
  return {
    firstName,
    lastName,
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
  };
}

export function actionInput(title, members = {}) {
  return {
    title,
    status: "to do",
    preparation: null,
    conclusion: null,
    scheduledDate: "2030-01-15T09:00:00.000Z",
    completedDate: null,
    discussionType: null,
    toPersonIds: [],
    ...members,
  };
}

// Creates through the command and answers the stored record; a refusal fails the test.
export async function create(app, command, input) {
  const reply = await app.invoke(command, { input });
  if (!reply.ok) throw new Error(`${command} failed: ${JSON.stringify(reply)}`);
  return reply.value;
}
