import type { Action, DashboardStats } from "../api/types";
import { makeAction } from "./records";

/** An action with every member filled, "to do" unless told. */
export function anAction(id: string, scheduledDate: string, overrides: Partial<Action> = {}): Action {
  return makeAction({ id, title: `Action ${id}`, scheduledDate, ...overrides });
}

/** Dashboard figures of an empty database, with the members given replaced. */
export function someStats(overrides: Partial<DashboardStats> = {}): DashboardStats {
  return {
    personsCount: 0,
    companiesCount: 0,
    actionsCount: 0,
    projectsCount: 0,
    circleCounts: [0, 0, 0, 0],
    overdueActions: [],
    upcomingActions: [],
    staleContactsCount: 0,
    overdueActionsCount: 0,
    ...overrides,
  };
}
