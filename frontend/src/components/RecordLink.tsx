import clsx from "clsx";
import type { ReactNode } from "react";
import { Link } from "react-router";
import { detailPath, type RecordKind } from "../routes/paths";

export interface RecordLinkProps {
  kind: RecordKind;
  id: string;
  children: ReactNode;
  className?: string;
}

/** A link to one record's detail page. */
export function RecordLink({ kind, id, children, className }: RecordLinkProps) {
  return (
    <Link to={detailPath(kind, id)} className={className}>
      {children}
    </Link>
  );
}

/** The theme-coloured link of a record named in a sentence or a row. */
export function RecordNameLink({ kind, id, children, className }: RecordLinkProps) {
  return (
    <RecordLink kind={kind} id={id} className={clsx("font-medium text-lumevrin-600 hover:underline", className)}>
      {children}
    </RecordLink>
  );
}
