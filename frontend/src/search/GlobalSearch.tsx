import { Search } from "lucide-react";
import { forwardRef, useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import clsx from "clsx";
import type { SearchResult } from "../api/types";
import { CLOSE_MODAL_EVENT } from "../lib/events";
import { isSearchable, useGlobalSearch } from "../queries/search";
import {
  groupSearchResults,
  searchResultColor,
  searchResultIcon,
  searchResultLabelKey,
  searchResultPath,
} from "./searchResults";

/** The sidebar's search box over persons, companies, actions and projects. */
export const GlobalSearch = forwardRef<HTMLInputElement, { onChosen?: () => void }>(function GlobalSearch(
  { onChosen },
  inputRef,
) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [query, setQuery] = useState("");
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const search = useGlobalSearch(query);

  useEffect(() => {
    const onMouseDown = (event: MouseEvent) => {
      if (rootRef.current && !rootRef.current.contains(event.target as Node)) setOpen(false);
    };
    const onClose = () => setOpen(false);
    document.addEventListener("mousedown", onMouseDown);
    document.addEventListener(CLOSE_MODAL_EVENT, onClose);
    return () => {
      document.removeEventListener("mousedown", onMouseDown);
      document.removeEventListener(CLOSE_MODAL_EVENT, onClose);
    };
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

  return (
    <div ref={rootRef} className="relative p-2">
      <div className="flex items-center gap-2 rounded-md border border-slate-200 bg-slate-50 px-2 py-1.5 text-sm focus-within:border-lumevrin-400 focus-within:ring-1 focus-within:ring-lumevrin-400">
        <Search className="h-4 w-4 shrink-0 text-slate-400" aria-hidden="true" />
        <input
          ref={inputRef}
          type="text"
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
      {open ? (
        <div className="absolute left-2 right-2 top-full z-50 mt-1 max-h-96 overflow-y-auto rounded-md border border-slate-200 bg-white shadow-lg"
        >
          {!hits?.length && !searching ? (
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
