import { PlaceholderPage } from "../PlaceholderPage";

export function SettingsPage() {
  return <PlaceholderPage titleKey="settings.title" />;
}
