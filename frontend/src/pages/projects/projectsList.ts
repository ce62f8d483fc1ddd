import type { Project } from "../../api/types";

export const PROJECTS_TABLE = "projects";
export const projectsTableDefaults = {
  sortKey: null,
  sortDir: "asc" as const,
  filters: { status: "" },
};

/** The projects with the stored status chosen, in list order; "" lets every project pass. */
export function filterProjects(projects: Project[], status: string): Project[] {
  return status === "" ? projects : projects.filter((project) => project.status === status);
}
