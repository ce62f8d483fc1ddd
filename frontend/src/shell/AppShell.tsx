import { useCallback, useRef, useState } from "react";
import { Outlet } from "react-router";
import { useUpdateStatus } from "../queries/updater";
import { PAGE_TITLE_ID } from "../components/PageHeader";
import { GlobalSearch } from "../search/GlobalSearch";
import { SearchOverDialog } from "../search/SearchOverDialog";
import { useGlobalShortcuts } from "./useGlobalShortcuts";
import { UpdaterBanner } from "../updater/UpdaterBanner";
import { Sidebar } from "./Sidebar";
import { usePageArrival } from "../focus/usePageArrival";

export function AppShell() {
  const searchInput = useRef<HTMLInputElement>(null);
  const searchBox = useRef<HTMLDivElement>(null);
  const overDialogInput = useRef<HTMLInputElement>(null);
  const page = useRef<HTMLElement>(null);
  usePageArrival(page);
  const [searchOverDialog, setSearchOverDialog] = useState(false);
  // The sidebar's box, unless a dialog makes it unreachable: then the box comes above the dialog.
  const focusSearch = useCallback(() => {
    const input = overDialogInput.current ?? searchInput.current;
    if (!overDialogInput.current && document.querySelector("dialog[open]")) {
      setSearchOverDialog(true);
      return;
    }
    input?.focus();
    input?.select();
  }, []);
  const closeSearchOverDialog = useCallback(() => setSearchOverDialog(false), []);
  useGlobalShortcuts(focusSearch);
  const updateStatus = useUpdateStatus();

  return (
    <div className="flex h-screen w-screen">
      <Sidebar
        search={
          <div ref={searchBox}>
            <GlobalSearch ref={searchInput} />
          </div>
        }
      />
      {/* The page area scrolls for every page: Tab stops on it so that the keys that scroll (Page
          Down, Space, the arrows, End) reach what lies below its last control, such as the end of
          the guide. The ring is drawn inside, since the window's edges would hide one outside. */}
      <main
        ref={page}
        tabIndex={0}
        aria-labelledby={PAGE_TITLE_ID}
        className="flex-1 overflow-auto bg-slate-50 focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-lumevrin-400"
      >
        <div className="mx-auto max-w-7xl p-6">
          <Outlet />
        </div>
      </main>
      <UpdaterBanner status={updateStatus} />
      {searchOverDialog ? (
        <SearchOverDialog anchor={searchBox} input={overDialogInput} onClose={closeSearchOverDialog} />
      ) : null}
    </div>
  );
}
