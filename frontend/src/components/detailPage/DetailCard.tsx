import clsx from "clsx";
import type { ReactNode } from "react";

/** The grid of a detail page's cards: two columns from medium width on. */
export function DetailGrid({ children }: { children: ReactNode }) {
  return <div className="grid grid-cols-1 gap-4 md:grid-cols-2">{children}</div>;
}

export interface DetailCardProps {
  /** The small grey heading in capitals; none for a card without heading. */
  title?: ReactNode;
  /** Spans both columns of the grid. */
  wide?: boolean;
  className?: string;
  children: ReactNode;
}

export function DetailCard({ title, wide = false, className, children }: DetailCardProps) {
  return (
    <section className={clsx("card", wide && "md:col-span-2", className)}>
      {title ? (
        <h2 className="mb-3 text-xs font-semibold uppercase tracking-wide text-slate-500">{title}</h2>
      ) : null}
      {children}
    </section>
  );
}
