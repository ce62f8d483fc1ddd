import { Search } from "lucide-react";
import { forwardRef, useEffect, useId, useImperativeHandle, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import clsx from "clsx";
import type { SearchResult } from "../api/types";
import { useDismiss } from "../focus/useDismiss";
import { CLOSE_MODAL_EVENT } from "../lib/events";
import { isSearchable, useGlobalSearch } from "../queries/search";
import {
  groupSearchResults,
  searchResultColor,
  searchResultIcon,
  searchResultLabelKey,
  searchResultPath,
} from "./searchResults";

/**
 * The sidebar's search box over persons, companies, actions and projects: a combobox whose hits
 * are buttons that Tab goes through, not options chosen by the arrows, so its popup is told as
 * what it is, a dialog (not the list box a combobox opens unless told otherwise) holding a named
 * group of buttons per kind. A screen reader hears how many hits there are from a polite live
 * region.
 */
export const GlobalSearch = forwardRef<HTMLInputElement, { onChosen?: () => void }>(function GlobalSearch(
  { onChosen },
  forwardedRef,
) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [query, setQuery] = useState("");
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const hitsRef = useRef<HTMLDivElement>(null);
  useImperativeHandle(forwardedRef, () => inputRef.current!, []);
  const hitsId = useId();
  const search = useGlobalSearch(query);

  useDismiss(rootRef, () => setOpen(false));
  useEffect(() => {
    // Escape on a hit gives the focus back to the box rather than let it fall with the hits.
    const onClose = () => {
      if (hitsRef.current?.contains(document.activeElement)) inputRef.current?.focus();
      setOpen(false);
    };
    document.addEventListener(CLOSE_MODAL_EVENT, onClose);
    return () => document.removeEventListener(CLOSE_MODAL_EVENT, onClose);
  }, []);

  const choose = (hit: SearchResult) => {
    navigate(searchResultPath(hit));
    setQuery("");
    setOpen(false);
    onChosen?.();
  };

  const hits = search.data;
  const groups = useMemo(() => groupSearchResults(hits ?? []), [hits]);
  const searching = search.isFetching;
  const shownCount = groups.reduce((count, group) => count + group.hits.length, 0);
  const nothingFound = !hits?.length && !searching;
  const announced = !open
    ? ""
    : nothingFound
      ? t("common.empty")
      : shownCount > 0
        ? t("assistive.search_results", { count: shownCount })
        : "";

  return (
    <div ref={rootRef} className="relative p-2">
      <div className="flex items-center gap-2 rounded-md border border-slate-200 bg-slate-50 px-2 py-1.5 text-sm focus-within:border-lumevrin-400 focus-within:ring-1 focus-within:ring-lumevrin-400">
        <Search className="h-4 w-4 shrink-0 text-slate-400" aria-hidden="true" />
        <input
          ref={inputRef}
          type="text"
          role="combobox"
          aria-haspopup="dialog"
          aria-expanded={open}
          aria-controls={open ? hitsId : undefined}
          className="w-full min-w-0 bg-transparent outline-none placeholder:text-slate-400"
          placeholder={`${t("common.search")}... (Ctrl+K)`}
          aria-label={t("common.search")}
          value={query}
          onChange={(event) => {
            setQuery(event.target.value);
            setOpen(isSearchable(event.target.value));
          }}
        />
        {searching ? (
          <span
            className="h-3 w-3 animate-spin rounded-full border-2 border-lumevrin-400 border-t-transparent shrink-0"
            aria-hidden="true"
          />
        ) : null}
      </div>
      <p role="status" className="sr-only">
        {announced}
      </p>
      {open ? (
        <div
          ref={hitsRef}
          id={hitsId}
          role="dialog"
          aria-label={t("assistive.search_hits")}
          className="absolute left-2 right-2 top-full z-50 mt-1 max-h-96 overflow-y-auto rounded-md border border-slate-200 bg-white shadow-lg"
        >
          {nothingFound ? (
            <p className="px-3 py-4 text-center text-sm text-slate-500">{t("common.empty")}</p>
          ) : (
            groups.map((group) => {
              const Icon = searchResultIcon(group.entityType);
              return (
                <div key={group.entityType} role="group" aria-label={t(searchResultLabelKey(group.entityType))}>
                  <div
                    className={clsx(
                      "flex items-center gap-1.5 px-3 pb-1 pt-2 text-xs font-semibold uppercase",
                      searchResultColor(group.entityType),
                    )}
                  >
                    {Icon ? <Icon className="h-3.5 w-3.5" aria-hidden="true" /> : null}
                    {t(searchResultLabelKey(group.entityType))}
                  </div>
                  {group.hits.map((hit) => (
                    <button
                      key={`${hit.entityType}:${hit.id}`}
                      type="button"
                      className="w-full px-3 py-2 text-left hover:bg-lumevrin-50 focus:bg-lumevrin-50 focus:outline-none"
                      onClick={() => choose(hit)}
                    >
                      <span className="block truncate text-sm text-slate-900">{hit.title}</span>
                      {hit.subtitle ? (
                        <span className="block truncate text-xs text-slate-500">{hit.subtitle}</span>
                      ) : null}
                    </button>
                  ))}
                </div>
              );
            })
          )}
        </div>
      ) : null}
    </div>
  );
});
