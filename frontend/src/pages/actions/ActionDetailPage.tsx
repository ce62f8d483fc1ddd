import { PlaceholderPage } from "../PlaceholderPage";

export function ActionDetailPage() {
  return <PlaceholderPage titleKey="action.singular" />;
}
