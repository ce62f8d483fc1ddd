import { PlaceholderPage } from "../PlaceholderPage";

export function CalendarPage() {
  return <PlaceholderPage titleKey="nav.calendar" />;
}
