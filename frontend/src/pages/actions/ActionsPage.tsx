import { PlaceholderPage } from "../PlaceholderPage";

export function ActionsPage() {
  return <PlaceholderPage titleKey="action.plural" />;
}
