import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Project } from "../../api/types";
import { nameColumn, type Column } from "../../components";
import { EMPTY_MARK } from "../../lib/format";
import { projectStatusLabel } from "./projectStatus";

/** The columns of the projects table. */
export function useProjectsColumns(): Column<Project>[] {
  const { t } = useTranslation();
  return useMemo(() => {
    const statusText = (project: Project) => projectStatusLabel(t, project.status);
    return [
      nameColumn<Project>("project", t("project.name"), (project) => project.name),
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
