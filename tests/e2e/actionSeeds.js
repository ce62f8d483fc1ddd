// Actions written straight through the command bridge, as the action form would send them.
import assert from "node:assert/strict";

export async function createAction(app, { title, scheduledDate, status = "to do" }) {
  const created = await app.invoke("create_action", {
    input: {
      title,
      status,
      preparation: null,
      conclusion: null,
      scheduledDate,
      completedDate: null,
      discussionType: null,
      toPersonIds: [],
    },
  });
  assert.equal(created.ok, true, JSON.stringify(created));
  return created.value;
}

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
