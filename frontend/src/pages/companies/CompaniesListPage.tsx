import { PlaceholderPage } from "../PlaceholderPage";

export function CompaniesListPage() {
  return <PlaceholderPage titleKey="company.plural" />;
}
