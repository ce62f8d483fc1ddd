import {
  BookOpen,
  Building2,
  CalendarDays,
  FolderKanban,
  LayoutDashboard,
  ListChecks,
  Settings,
  Users,
  type LucideIcon,
} from "lucide-react";
import { listPath, paths } from "../routes/paths";
import { recordKinds, type RecordKind } from "../routes/recordKinds";

export interface SidebarEntry {
  to: string;
  labelKey: string;
  icon: LucideIcon;
  /** Active only on the path itself, not below it. */
  exact?: boolean;
}

function recordEntry(kind: RecordKind, icon: LucideIcon): SidebarEntry {
  return { to: listPath(kind), labelKey: recordKinds[kind].navLabelKey, icon };
}

export const mainLinks: SidebarEntry[] = [
  { to: paths.dashboard(), labelKey: "nav.dashboard", icon: LayoutDashboard, exact: true },
  recordEntry("person", Users),
  recordEntry("company", Building2),
  recordEntry("action", ListChecks),
  recordEntry("project", FolderKanban),
  { to: paths.calendar(), labelKey: "nav.calendar", icon: CalendarDays },
  { to: paths.guide(), labelKey: "nav.guide", icon: BookOpen },
];

export const footLink: SidebarEntry = { to: paths.settings(), labelKey: "nav.settings", icon: Settings };

/** A link is active on its own path and, unless exact, on every path below it ("/people/…"). */
export function isLinkActive(pathname: string, link: Pick<SidebarEntry, "to" | "exact">): boolean {
  const path = pathname.toLowerCase();
  const target = link.to.toLowerCase();
  if (path === target) return true;
  return !link.exact && path.startsWith(target + "/");
}
