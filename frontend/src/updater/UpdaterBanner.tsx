import { Download, RefreshCw, TriangleAlert } from "lucide-react";
import { useRef, useState, type FocusEvent } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../api/client";
import type { UpdateStatus } from "../api/types";
import { KeptFocusButton } from "../components/KeptFocusButton";
import { focusPageArea } from "../focus/pageFocus";
import { useUpdater } from "../queries/updater";
import {
  applyDownloadEvent,
  downloadPercent,
  downloadStarting,
  idle,
  isBusy,
  receivedMegabytes,
  type InstallState,
} from "./installState";
import { useCardRoom } from "./useCardRoom";
import "./updaterBanner.css";

export interface UpdaterBannerProps {
  status: UpdateStatus;
}

/** Offers the update the shell's status announces, follows its download and reports a failure. */
export function UpdaterBanner({ status }: UpdaterBannerProps) {
  const { t } = useTranslation();
  const updater = useUpdater();
  const [dismissed, setDismissed] = useState(false);
  const [state, setState] = useState<InstallState>(idle);
  const card = useRef<HTMLDivElement>(null);
  // Where the focus was before it came into the card, for the dismiss to give it back.
  const cameFrom = useRef<HTMLElement | null>(null);
  const shows = status.status === "available" && !dismissed;
  useCardRoom(card, shows);

  if (!shows) return null;

  const busy = isBusy(state);
  const percent = downloadPercent(state);

  const install = async () => {
    const retry = state.kind === "error";
    setState(downloadStarting);
    try {
      await updater.install((event) => setState((current) => applyDownloadEvent(current, event)), { retry });
    } catch (failure) {
      setState({ kind: "error", message: errorMessage(failure), logPath: await updater.logPath() });
    }
  };

  const noteWhereFocusCameFrom = (event: FocusEvent) => {
    const from = event.relatedTarget;
    if (from instanceof Node && card.current?.contains(from)) return;
    cameFrom.current = from instanceof HTMLElement ? from : null;
  };

  // The dismiss goes with the card: the focus goes back to where it came from, or to the page
  // area when that has gone, rather than to the document.
  const dismiss = () => {
    const back = cameFrom.current;
    if (back?.isConnected) back.focus();
    if (!back || document.activeElement !== back) focusPageArea();
    setDismissed(true);
  };

  return (
    <div
      ref={card}
      onFocus={noteWhereFocusCameFrom}
      className="updater-banner fixed bottom-4 left-4 z-40 w-full max-w-md rounded-lg border border-slate-200 bg-white p-3 shadow-lg"
    >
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
        {/* Both stay where the focus is while the download runs, read as unavailable: the action
            button then says "Réessayer" in the same place after a failure. */}
        <KeptFocusButton
          className="inline-flex shrink-0 items-center rounded-md bg-lumevrin-600 px-2.5 py-1 text-xs font-medium text-white hover:bg-lumevrin-700 aria-disabled:cursor-default aria-disabled:opacity-50"
          onClick={() => void install()}
          unavailable={busy}
          aria-label={busy ? t("updater.update_now") : undefined}
        >
          {busy ? (
            <RefreshCw className="h-4 w-4 animate-spin" aria-hidden />
          ) : state.kind === "error" ? (
            t("updater.retry")
          ) : (
            t("updater.update_now")
          )}
        </KeptFocusButton>
        <KeptFocusButton
          className="shrink-0 px-1 text-lg leading-none text-slate-400 hover:text-slate-600 aria-disabled:cursor-default aria-disabled:opacity-50"
          onClick={dismiss}
          unavailable={busy}
          aria-label="Dismiss"
        >
          ×
        </KeptFocusButton>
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
