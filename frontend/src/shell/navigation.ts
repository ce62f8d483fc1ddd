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
import { paths } from "../routes/paths";

export interface SidebarEntry {
  to: string;
  labelKey: string;
  icon: LucideIcon;
  /** Active only on the path itself, not below it. */
  exact?: boolean;
}

export const mainLinks: SidebarEntry[] = [
  { to: paths.dashboard(), labelKey: "nav.dashboard", icon: LayoutDashboard, exact: true },
  { to: paths.people(), labelKey: "nav.people", icon: Users },
  { to: paths.companies(), labelKey: "nav.companies", icon: Building2 },
  { to: paths.actions(), labelKey: "nav.actions", icon: ListChecks },
  { to: paths.projects(), labelKey: "nav.projects", icon: FolderKanban },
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
