export { createQueryClient, queryClient, STALE_TIME_MS } from "./queryClient";
export { queryKeys } from "./keys";
export { invalidateAllQueries, recordChangeKeys } from "./invalidation";
export * from "./records";
export {
  useDashboardStats,
  useDashboardCardFlags,
  type DashboardCardFlags,
  SHOW_OVERDUE_SETTING,
  SHOW_STALE_CONTACTS_SETTING,
} from "./dashboard";
export { useCurrentUser, parseUserProfile } from "./currentUser";
export * from "./tags";
export { useGlobalSearch, isSearchable } from "./search";
export { useAttachments, useAttachmentMutations } from "./attachments";
export { useInvalidateAllQueries } from "./useInvalidateAllQueries";
export { useFetchesSettled } from "./useFetchesSettled";
export { useCsvExport } from "./csvExport";
export { useSettingsCommands, useStoredSetting, type SettingsCommands } from "./settings";
export { useUpdateStatus, useUpdater, UPDATE_STATUS_RECHECK_MS } from "./updater";
