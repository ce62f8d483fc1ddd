import { PlaceholderPage } from "../PlaceholderPage";

export function ProjectsListPage() {
  return <PlaceholderPage titleKey="project.plural" />;
}
