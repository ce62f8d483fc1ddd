import { Building2, FolderKanban, ListChecks, Users, type LucideIcon } from "lucide-react";
import type { SearchResult } from "../api/types";
import { detailPath, type RecordKind } from "../routes/paths";

interface EntityDisplay {
  labelKey: string;
  icon: LucideIcon;
  color: string;
  kind: RecordKind;
}

/** The kinds a search can find, in their display order. */
const ENTITY_DISPLAY: Record<string, EntityDisplay> = {
  person: { labelKey: "person.plural", icon: Users, color: "text-lumevrin-600", kind: "person" },
  company: { labelKey: "company.plural", icon: Building2, color: "text-violet-600", kind: "company" },
  action: { labelKey: "action.plural", icon: ListChecks, color: "text-amber-600", kind: "action" },
  project: { labelKey: "project.plural", icon: FolderKanban, color: "text-emerald-600", kind: "project" },
};

export const SEARCH_ENTITY_ORDER = ["person", "company", "action", "project"] as const;

const display = (entityType: string): EntityDisplay | undefined =>
  Object.hasOwn(ENTITY_DISPLAY, entityType) ? ENTITY_DISPLAY[entityType] : undefined;

export function searchResultIcon(entityType: string): LucideIcon | null {
  return display(entityType)?.icon ?? null;
}

export function searchResultColor(entityType: string): string {
  return display(entityType)?.color ?? "text-slate-500";
}

/** The dictionary key of a group's label; an unknown kind is shown as its raw type. */
export function searchResultLabelKey(entityType: string): string {
  return display(entityType)?.labelKey ?? entityType;
}

export function searchResultPath(hit: Pick<SearchResult, "entityType" | "id">): string {
  const known = display(hit.entityType);
  return known ? detailPath(known.kind, hit.id) : "/";
}

export interface SearchGroup {
  entityType: string;
  hits: SearchResult[];
}

/** One group per kind present, in display order; hits keep the back end's order; unknown kinds are dropped. */
export function groupSearchResults(hits: SearchResult[]): SearchGroup[] {
  return SEARCH_ENTITY_ORDER.map((entityType) => ({
    entityType,
    hits: hits.filter((hit) => hit.entityType === entityType),
  })).filter((group) => group.hits.length > 0);
}
