import { PlaceholderPage } from "../PlaceholderPage";

export function CompanyDetailPage() {
  return <PlaceholderPage titleKey="company.singular" />;
}
