import { PlaceholderPage } from "../PlaceholderPage";

export function PersonDetailPage() {
  return <PlaceholderPage titleKey="person.singular" />;
}
