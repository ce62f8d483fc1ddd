import clsx from "clsx";
import type { ComponentType, ReactNode } from "react";

export interface SettingsCardProps {
  title: ReactNode;
  icon?: ComponentType<{ className?: string }>;
  /** Spans both columns of the grid on medium and wider screens. */
  wide?: boolean;
  children: ReactNode;
}

/** One card of the settings grid, headed by its title and optional icon. */
export function SettingsCard({ title, icon: Icon, wide = false, children }: SettingsCardProps) {
  return (
    <section className={clsx("card", wide && "md:col-span-2")}>
      <h2 className="mb-3 flex items-center gap-2 font-semibold text-slate-900">
        {Icon ? (
          <span aria-hidden>
            <Icon className="h-4 w-4 text-lumevrin-600" />
          </span>
        ) : null}
        {title}
      </h2>
      {children}
    </section>
  );
}

/** A path shown as code; "…" until it is known. */
export function PathCode({ path }: { path: string | null }) {
  return <code className="break-all rounded bg-slate-100 px-1.5 py-0.5 text-xs text-slate-700">{path ?? "…"}</code>;
}
