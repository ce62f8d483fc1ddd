import type { SettingsCommands } from "../../queries/settings";
import {
  BACKUP_KEEP_KEY,
  isCardShown,
  SHOW_OVERDUE_KEY,
  SHOW_STALE_CONTACTS_KEY,
  type SettingsValues,
} from "./settingsValues";

type LoadCommands = Pick<SettingsCommands, "getDbPath" | "getCustomDbPath" | "getSetting" | "getReminderLeadTime">;

/**
 * Reads the page's values one command after the other, handing each to
 * `apply` as it arrives. The first failure ends the sequence (the promise
 * rejects), so every later value keeps its initial one.
 */
export async function loadSettingsValues(
  commands: LoadCommands,
  appVersion: () => Promise<string>,
  apply: (values: Partial<SettingsValues>) => void,
): Promise<void> {
  apply({ dbPath: await commands.getDbPath() });
  apply({ customDbPath: (await commands.getCustomDbPath()) ?? "" });
  apply({ backupKeep: (await commands.getSetting(BACKUP_KEEP_KEY)) ?? "10" });
  apply({ showOverdue: isCardShown(await commands.getSetting(SHOW_OVERDUE_KEY)) });
  apply({ showStaleContacts: isCardShown(await commands.getSetting(SHOW_STALE_CONTACTS_KEY)) });
  const leadTime = await commands.getReminderLeadTime();
  apply({ leadTime: Number.isNaN(leadTime) ? "" : String(leadTime) });
  apply({ version: await appVersion() });
}
