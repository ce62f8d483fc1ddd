import { Download, RefreshCw, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { apiClient, errorMessage } from "../api/client";
import type { UpdateStatus } from "../api/types";
import {
  applyDownloadEvent,
  downloadPercent,
  downloadStarting,
  idle,
  isBusy,
  receivedMegabytes,
  type InstallState,
} from "./installState";

export interface UpdaterBannerProps {
  status: UpdateStatus;
}

/** Offers the update the shell's status announces, follows its download and reports a failure. */
export function UpdaterBanner({ status }: UpdaterBannerProps) {
  const { t } = useTranslation();
  const [dismissed, setDismissed] = useState(false);
  const [state, setState] = useState<InstallState>(idle);

  if (status.status !== "available" || dismissed) return null;

  const busy = isBusy(state);
  const percent = downloadPercent(state);

  const install = async () => {
    const retry = state.kind === "error";
    setState(downloadStarting);
    try {
      // The failed attempt used up the update it found: a retry needs a fresh check.
      if (retry) {
        const checked = await apiClient.checkForUpdate();
        if (checked.status !== "available") {
          throw new Error(checked.status === "error" ? checked.message : t("updater.up_to_date"));
        }
      }
      await apiClient.installUpdate((event) => setState((current) => applyDownloadEvent(current, event)));
    } catch (failure) {
      const logPath = await apiClient.getUpdaterLogPath().catch(() => null);
      setState({ kind: "error", message: errorMessage(failure), logPath });
    }
  };

  return (
    <div className="fixed bottom-4 left-4 z-40 w-full max-w-md rounded-lg border border-slate-200 bg-white p-3 shadow-lg">
      <div className="flex items-center gap-3">
        {state.kind === "error" ? (
          <TriangleAlert className="h-5 w-5 shrink-0 text-red-500" aria-hidden />
        ) : (
          <Download className="h-5 w-5 shrink-0 text-lumevrin-600" aria-hidden />
        )}
        {/* A feed's version or a server's error can be any length: the text wraps anywhere and
            stops at four lines, so the card never outgrows the window and its buttons stay in
            reach (the log keeps the whole error). */}
        <p className="line-clamp-4 min-w-0 flex-1 text-sm text-slate-800 [overflow-wrap:anywhere]" role="status">
          {bannerText(t, state, status.version, percent)}
        </p>
        <button
          type="button"
          className="inline-flex shrink-0 items-center rounded-md bg-lumevrin-600 px-2.5 py-1 text-xs font-medium text-white hover:bg-lumevrin-700 disabled:opacity-50"
          onClick={() => void install()}
          disabled={busy}
          aria-label={busy ? t("updater.update_now") : undefined}
        >
          {busy ? (
            <RefreshCw className="h-4 w-4 animate-spin" aria-hidden />
          ) : state.kind === "error" ? (
            t("updater.retry")
          ) : (
            t("updater.update_now")
          )}
        </button>
        <button
          type="button"
          className="shrink-0 px-1 text-lg leading-none text-slate-400 hover:text-slate-600 disabled:opacity-50"
          onClick={() => setDismissed(true)}
          disabled={busy}
          aria-label="Dismiss"
        >
          ×
        </button>
      </div>
      {percent !== null ? (
        <div
          className="mt-2 h-1 w-full overflow-hidden rounded bg-slate-100"
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent}
        >
          <div className="h-1 bg-lumevrin-600 transition-[width] duration-200" style={{ width: `${percent}%` }} />
        </div>
      ) : null}
      {state.kind === "error" && state.logPath !== null ? (
        <p className="mt-2 break-all text-xs text-slate-500">{t("updater.log_hint", { path: state.logPath })}</p>
      ) : null}
    </div>
  );
}

type Translate = (key: string, options?: Record<string, unknown>) => string;

function bannerText(t: Translate, state: InstallState, version: string, percent: number | null): string {
  switch (state.kind) {
    case "downloading":
      return percent !== null
        ? t("updater.downloading", { percent })
        : t("updater.downloading_unknown", { mb: receivedMegabytes(state.received) });
    case "installing":
      return t("updater.installing");
    case "error":
      return t("updater.failed", { message: state.message });
    default:
      return t("updater.available", { version });
  }
}
