import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { apiClient } from "../api/client";
import type { DownloadEvent, UpdateStatus } from "../api/types";

/** The start-up update check runs in the background: one more look after this delay. */
export const UPDATE_STATUS_RECHECK_MS = 5_000;

const UP_TO_DATE: UpdateStatus = { status: "up_to_date" };

/**
 * The last update status the back end gave: read when the shell mounts and once more a little
 * later, since the start-up check may end in between; never after. A failed read keeps the status
 * before it. Not cached: a later check (the settings page's) must not change it, and the imports'
 * refresh of every cached query would read it again.
 */
export function useUpdateStatus(): UpdateStatus {
  const [status, setStatus] = useState<UpdateStatus>(UP_TO_DATE);
  useEffect(() => {
    let mounted = true;
    const read = () =>
      apiClient.getUpdateStatus().then(
        (answer) => {
          if (mounted) setStatus(answer);
        },
        () => {},
      );
    void read();
    const timer = setTimeout(() => void read(), UPDATE_STATUS_RECHECK_MS);
    return () => {
      mounted = false;
      clearTimeout(timer);
    };
  }, []);
  return status;
}

/** The update's commands, for the banner that installs it. */
export function useUpdater() {
  const { t } = useTranslation();
  return useMemo(
    () => ({
      /**
       * Installs the update the last check found, `onEvent` following its download. An attempt
       * uses up the update it found, so a retry checks again first and fails when that check
       * offers nothing. Ends only in a failure: a successful install ends the program.
       */
      install: async (onEvent: (event: DownloadEvent) => void, { retry }: { retry: boolean }) => {
        if (retry) {
          const checked = await apiClient.checkForUpdate();
          if (checked.status !== "available") {
            throw new Error(checked.status === "error" ? checked.message : t("updater.up_to_date"));
          }
        }
        await apiClient.installUpdate(onEvent);
      },
      /** The updater log's path, for a failure's hint; null when there is none. */
      logPath: () => apiClient.getUpdaterLogPath().catch(() => null),
    }),
    [t],
  );
}
