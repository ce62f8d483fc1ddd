import { useTranslation } from "react-i18next";
import { PageHeader } from "../components/PageHeader";

/** Stand-in for a page not built yet: its title and nothing else. */
export function PlaceholderPage({ titleKey }: { titleKey: string }) {
  const { t } = useTranslation();
  return <PageHeader title={t(titleKey)} />;
}
