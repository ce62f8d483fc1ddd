import { useCallback, useEffect, useMemo, useRef } from "react";
import { apiClient } from "../api/client";
import { useInvalidateAllQueries } from "./useInvalidateAllQueries";

/**
 * The settings page's commands. None of them reads through the cache: the
 * page loads its values once when it opens and writes them on demand. The
 * imports and the restore replace records behind the cache's back, so once
 * they succeed every cached query is marked stale and the lists in use
 * refetch at once.
 */
export function useSettingsCommands() {
  const invalidateAll = useInvalidateAllQueries();
  return useMemo(() => {
    const thenRefreshAll =
      <A extends unknown[], R>(command: (...args: A) => Promise<R>) =>
      async (...args: A): Promise<R> => {
        const result = await command(...args);
        void invalidateAll();
        return result;
      };
    return {
      getDbPath: apiClient.getDbPath,
      getCustomDbPath: apiClient.getCustomDbPath,
      setCustomDbPath: apiClient.setCustomDbPath,
      getSetting: apiClient.getSetting,
      setSetting: apiClient.setSetting,
      getReminderLeadTime: apiClient.getReminderLeadTime,
      setReminderLeadTime: apiClient.setReminderLeadTime,
      runBackupNow: apiClient.runBackupNow,
      listBackups: apiClient.listBackups,
      restoreFromBackup: thenRefreshAll(apiClient.restoreFromBackup),
      exportJson: apiClient.exportJson,
      importJson: thenRefreshAll(apiClient.importJson),
      importLinkedInCsv: thenRefreshAll(apiClient.importLinkedInCsv),
      checkForUpdate: apiClient.checkForUpdate,
    };
  }, [invalidateAll]);
}

export type SettingsCommands = ReturnType<typeof useSettingsCommands>;

/**
 * A setting that a component keeps in state of its own (a list's sort): it is read once for each
 * key while the component shows, and `onStored` gets the answer when it is a non-empty text that
 * arrives while the key is still in use; a failed read changes nothing. The returned function
 * writes a new value, also after the component has gone, and a failed write is not reported.
 * Neither touches the cache: the component's state is the only copy in the page.
 */
export function useStoredSetting(key: string, onStored: (text: string) => void): (value: string) => void {
  const latest = useRef(onStored);
  useEffect(() => {
    latest.current = onStored;
  });
  useEffect(() => {
    let current = true;
    apiClient.getSetting(key).then(
      (text) => {
        if (current && text !== null && text !== "") latest.current(text);
      },
      () => {},
    );
    return () => {
      current = false;
    };
  }, [key]);
  return useCallback((value: string) => void apiClient.setSetting(key, value).catch(() => {}), [key]);
}
