import {
  Building2,
  DatabaseBackup,
  FolderKanban,
  Keyboard,
  LayoutDashboard,
  ListChecks,
  Tag,
  Users,
  type LucideIcon,
} from "lucide-react";
import { useTranslation } from "react-i18next";
import { PageHeader } from "../../components";
import { GuideSection } from "./GuideSection";

const SECTIONS: { icon: LucideIcon; key: string }[] = [
  { icon: Users, key: "people" },
  { icon: LayoutDashboard, key: "circles" },
  { icon: Building2, key: "companies" },
  { icon: ListChecks, key: "actions" },
  { icon: FolderKanban, key: "projects" },
  { icon: Tag, key: "tags" },
  { icon: LayoutDashboard, key: "dashboard" },
  { icon: DatabaseBackup, key: "backup" },
  { icon: Keyboard, key: "shortcuts" },
];

/** Fixed help texts, in the interface language; reads no data. */
export function GuidePage() {
  const { t } = useTranslation();
  return (
    <div>
      <PageHeader title={t("guide.title")} />
      <p className="mb-6 text-sm">{t("guide.intro")}</p>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        {SECTIONS.map(({ icon, key }) => (
          <GuideSection
            key={key}
            icon={icon}
            title={t(`guide.section_${key}`)}
            description={t(`guide.section_${key}_desc`)}
          />
        ))}
      </div>
    </div>
  );
}
