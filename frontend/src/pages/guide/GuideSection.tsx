import type { LucideIcon } from "lucide-react";

export interface GuideSectionProps {
  icon: LucideIcon;
  title: string;
  description: string;
}

/** One help card: a tinted icon beside its title and text. */
export function GuideSection({ icon: Icon, title, description }: GuideSectionProps) {
  return (
    <section className="card flex gap-3">
      <div className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-lumevrin-50">
        <Icon size={16} className="text-lumevrin-600" />
      </div>
      <div>
        <h2 className="text-sm font-bold">{title}</h2>
        <p className="text-sm">{description}</p>
      </div>
    </section>
  );
}
