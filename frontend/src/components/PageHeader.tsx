import type { ReactNode } from "react";

/** The id of the page's title, which names the page area (one page, one header). */
export const PAGE_TITLE_ID = "page-title";

export interface PageHeaderProps {
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
}

export function PageHeader({ title, subtitle, actions }: PageHeaderProps) {
  return (
    <div className="mb-6 flex flex-wrap items-end justify-between gap-3">
      <div>
        {/* Focusable by script: the focus comes here when what had it is gone (a page opened from a
            link inside another, a deleted record). */}
        <h1 id={PAGE_TITLE_ID} tabIndex={-1} className="text-2xl font-bold text-slate-900">
          {title}
        </h1>
        {subtitle ? <p className="mt-1 text-sm text-slate-500">{subtitle}</p> : null}
      </div>
      {actions ? <div className="flex items-center gap-2">{actions}</div> : null}
    </div>
  );
}
