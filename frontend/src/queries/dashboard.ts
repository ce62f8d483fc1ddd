import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import { queryKeys } from "./keys";

// Read again, the figures keep the rows that did not change, unlike the record lists: the
// overdue list may hold tens of thousands of actions, and keeping the copy read first left the
// web process tens of MiB smaller than taking each later copy, while comparing the rows held the
// page far less than a record list's comparison does (bench/README.md has the figures).
export const useDashboardStats = () =>
  useQuery({ queryKey: queryKeys.dashboard, queryFn: () => apiClient.dashboardStats() });

export const SHOW_OVERDUE_SETTING = "dashboard_show_overdue";
export const SHOW_STALE_CONTACTS_SETTING = "dashboard_show_stale_contacts";

/** Which of the dashboard's optional cards the user keeps. */
export interface DashboardCardFlags {
  showOverdue: boolean;
  showStaleContacts: boolean;
}

const allCardsShown = (): DashboardCardFlags => ({ showOverdue: true, showStaleContacts: true });

// Every text but "false" keeps a card, a missing setting included. The two
// settings are read one after the other; a failed read keeps the card it was
// about and every card not read yet.
async function readCardFlags(): Promise<DashboardCardFlags> {
  const flags = allCardsShown();
  try {
    flags.showOverdue = (await apiClient.getSetting(SHOW_OVERDUE_SETTING)) !== "false";
    flags.showStaleContacts = (await apiClient.getSetting(SHOW_STALE_CONTACTS_SETTING)) !== "false";
  } catch {
    // The flags not read stay on.
  }
  return flags;
}

/**
 * The dashboard's card flags, read afresh each time the dashboard mounts: nothing is kept
 * once the page is gone (so no cached answer can outlive a change on the settings page), and
 * until the answers arrive every card counts as shown.
 */
export function useDashboardCardFlags(): DashboardCardFlags {
  const query = useQuery({
    queryKey: queryKeys.dashboardCardFlags,
    queryFn: readCardFlags,
    staleTime: 0,
    gcTime: 0,
  });
  return query.data ?? allCardsShown();
}
