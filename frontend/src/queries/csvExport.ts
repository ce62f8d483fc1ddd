import { useCallback } from "react";
import { apiClient } from "../api/client";
import { saveDialog } from "../api/facilities";
import type { CsvEntity } from "../api/types";

/**
 * The export button of a list page: the save dialog proposes "<entity>.csv",
 * then every record of the kind is written to the chosen file, whatever the
 * table shows. A cancelled dialog or a failed export changes nothing and
 * shows nothing.
 */
export function useCsvExport(entity: CsvEntity): () => Promise<void> {
  return useCallback(async () => {
    try {
      const path = await saveDialog({
        defaultPath: `${entity}.csv`,
        filters: [{ name: "CSV", extensions: ["csv"] }],
      });
      if (path) await apiClient.exportCsv(entity, path);
    } catch {
      // Nothing is shown for a failed export.
    }
  }, [entity]);
}
