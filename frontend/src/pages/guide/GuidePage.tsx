import { PlaceholderPage } from "../PlaceholderPage";

export function GuidePage() {
  return <PlaceholderPage titleKey="guide.title" />;
}
