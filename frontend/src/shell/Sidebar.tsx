import clsx from "clsx";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Link, useLocation } from "react-router";
import { logoDataUrl } from "./logo";
import { footLink, isLinkActive, mainLinks, type SidebarEntry } from "./navigation";

function SidebarLink({ link }: { link: SidebarEntry }) {
  const { t } = useTranslation();
  const active = isLinkActive(useLocation().pathname, link);
  const Icon = link.icon;
  return (
    <Link
      to={link.to}
      aria-current={active ? "page" : undefined}
      className={clsx(
        "flex items-center gap-3 rounded-md px-3 py-2 text-sm font-medium",
        active ? "bg-lumevrin-50 text-lumevrin-700" : "text-slate-600 hover:bg-slate-100",
      )}
    >
      <Icon className="h-4 w-4" aria-hidden="true" />
      {t(link.labelKey)}
    </Link>
  );
}

export function Sidebar({ search }: { search: ReactNode }) {
  const { t } = useTranslation();
  return (
    <aside className="flex h-full w-60 flex-none flex-col border-r border-slate-200 bg-white">
      <div className="flex h-14 items-center gap-2 border-b border-slate-200 px-4">
        <img src={logoDataUrl} alt={t("app.title")} className="h-7 w-7 shrink-0" />
        <span className="font-semibold text-slate-900">{t("app.title")}</span>
      </div>
      {search}
      <nav aria-label={t("assistive.main_menu")} className="flex-1 space-y-1 overflow-y-auto p-2">
        {mainLinks.map((link) => (
          <SidebarLink key={link.to} link={link} />
        ))}
      </nav>
      <div className="border-t border-slate-200 p-2 space-y-1">
        <SidebarLink link={footLink} />
      </div>
    </aside>
  );
}
