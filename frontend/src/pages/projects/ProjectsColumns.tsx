import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Project } from "../../api/types";
import { RecordLink, type Column } from "../../components";
import { EMPTY_MARK } from "../../lib/format";
import { projectStatusLabel } from "./projectStatus";

/** The columns of the projects table. */
export function useProjectsColumns(): Column<Project>[] {
  const { t } = useTranslation();
  return useMemo(() => {
    const statusText = (project: Project) => projectStatusLabel(t, project.status);
    return [
      {
        key: "name",
        header: t("project.name"),
        accessor: (project) => (
          <RecordLink kind="project" id={project.id} className="font-medium hover:underline">
            {project.name}
          </RecordLink>
        ),
        searchValue: (project) => project.name,
        sortValue: (project) => project.name.toLowerCase(),
      },
      {
        key: "description",
        header: t("project.description"),
        accessor: (project) => <span className="line-clamp-2">{project.description || EMPTY_MARK}</span>,
        searchValue: (project) => project.description ?? "",
      },
      {
        key: "status",
        header: t("project.status"),
        accessor: statusText,
        searchValue: statusText,
        // The stored value, so "Active" comes first in both languages.
        sortValue: (project) => project.status,
        className: "w-36",
      },
    ];
  }, [t]);
}
