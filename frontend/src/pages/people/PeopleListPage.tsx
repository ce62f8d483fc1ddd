import { PlaceholderPage } from "../PlaceholderPage";

export function PeopleListPage() {
  return <PlaceholderPage titleKey="person.plural" />;
}
