import { PlaceholderPage } from "../PlaceholderPage";

export function ProjectDetailPage() {
  return <PlaceholderPage titleKey="project.singular" />;
}
