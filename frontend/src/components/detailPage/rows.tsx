import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { EMPTY_MARK } from "../../lib/format";
import type { RecordKind } from "../../routes/paths";
import { RecordLink, RecordNameLink } from "../RecordLink";

export interface NamedItem {
  id: string;
  name: string;
}

/** "—" in light grey: the mark of a missing value. */
export function EmptyMark() {
  return <span className="text-slate-400">{EMPTY_MARK}</span>;
}

/** "Nothing to display" in grey: a card whose list is empty. */
export function EmptyNote() {
  const { t } = useTranslation();
  return <p className="text-sm text-slate-500">{t("common.empty")}</p>;
}

export interface InfoRowProps {
  label: string;
  /** A number shows as it is, 0 included. */
  value?: ReactNode;
}

/** One labelled value of a detail card; an absent or empty value shows "—". */
export function InfoRow({ label, value }: InfoRowProps) {
  const missing = value === null || value === undefined || value === "";
  return (
    <div className="flex justify-between gap-4 py-1 text-sm">
      <span className="text-slate-500">{label}</span>
      {/* A long address or name wraps inside the card instead of widening the page. */}
      <span className="min-w-0 text-right font-medium text-slate-800 [overflow-wrap:anywhere]">
        {missing ? EMPTY_MARK : value}
      </span>
    </div>
  );
}

export interface LinkRowProps {
  label: string;
  item: NamedItem | null | undefined;
  kind: RecordKind;
}

/** One labelled link to a related record, or "—". */
export function LinkRow({ label, item, kind }: LinkRowProps) {
  return (
    <div className="flex justify-between gap-4 py-1 text-sm">
      <span className="text-slate-500">{label}</span>
      {item ? (
        <span className="min-w-0 text-right [overflow-wrap:anywhere]">
          <RecordNameLink kind={kind} id={item.id}>
            {item.name}
          </RecordNameLink>
        </span>
      ) : (
        <EmptyMark />
      )}
    </div>
  );
}

export interface PillLinksProps {
  items: NamedItem[];
  kind: RecordKind;
  /** Pill colours; the theme's light pill by default. */
  className?: string;
  /** Shown when there are none; "—" by default. */
  empty?: ReactNode;
}

const THEME_PILL = "bg-lumevrin-50 text-lumevrin-700 hover:bg-lumevrin-100";

/** Related records as a wrapping row of pills, each a link; "—" (or `empty`) when there are none. */
export function PillLinks({ items, kind, className = THEME_PILL, empty = <EmptyMark /> }: PillLinksProps) {
  if (items.length === 0) return <>{empty}</>;
  return (
    <div className="flex flex-wrap gap-1">
      {items.map((item) => (
        <RecordLink key={item.id} kind={kind} id={item.id} className={`badge ${className}`}>
          {item.name}
        </RecordLink>
      ))}
    </div>
  );
}

export interface LinkListRowProps {
  label: string;
  items: NamedItem[];
  kind: RecordKind;
}

/** A label on its own line over the pills of the related records. */
export function LinkListRow({ label, items, kind }: LinkListRowProps) {
  return (
    <div className="py-1 text-sm">
      <div className="mb-1 text-slate-500">{label}</div>
      <PillLinks items={items} kind={kind} />
    </div>
  );
}

/** A free text with its line breaks kept, or "—". */
export function MultilineText({ text }: { text: string | null | undefined }) {
  if (!text) return <EmptyMark />;
  return <p className="whitespace-pre-wrap text-sm text-slate-700">{text}</p>;
}
