/** The values the settings page loads when it opens and writes back on demand. */
export interface SettingsValues {
  /** The database file in use; null until known. */
  dbPath: string | null;
  customDbPath: string;
  backupKeep: string;
  showOverdue: boolean;
  showStaleContacts: boolean;
  leadTime: string;
  /** The application's version; null until known. */
  version: string | null;
}

export const initialSettingsValues: SettingsValues = {
  dbPath: null,
  customDbPath: "",
  backupKeep: "10",
  showOverdue: true,
  showStaleContacts: true,
  leadTime: "24",
  version: null,
};

/** Settings keys the page reads and writes. */
export const BACKUP_KEEP_KEY = "backup_keep";
/** The counts of backups to keep that the field offers; the back end keeps 500 for any above. */
export const BACKUP_KEEP_MIN = 1;
export const BACKUP_KEEP_MAX = 500;
export const SHOW_OVERDUE_KEY = "dashboard_show_overdue";
export const SHOW_STALE_CONTACTS_KEY = "dashboard_show_stale_contacts";

export type DashboardCardKey = typeof SHOW_OVERDUE_KEY | typeof SHOW_STALE_CONTACTS_KEY;

/** Shown while a value is not known yet. */
export const UNKNOWN_YET = "…";

export const DEFAULT_LEAD_TIME_HOURS = 24;

/** A dashboard card is hidden only by the exact text "false"; a missing setting shows it. */
export function isCardShown(stored: string | null): boolean {
  return stored !== "false";
}

/**
 * The lead time to store for the typed text: its leading integer (as the
 * reminder reads it), 24 for none or 0, and at least 1.
 */
export function leadTimeToSave(text: string): number {
  const hours = Number.parseInt(text, 10);
  if (Number.isNaN(hours) || hours === 0) return DEFAULT_LEAD_TIME_HOURS;
  return Math.max(1, hours);
}

export const DB_FILE_NAME = "lumevrin.db";

/** The database file proposed inside a chosen folder; an empty answer empties the field. */
export function dbPathInFolder(folder: string): string {
  return folder === "" ? "" : `${folder}/${DB_FILE_NAME}`;
}
