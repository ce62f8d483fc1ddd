import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Project } from "../../api/types";
import { nameColumn, type Column } from "../../components";
import { EMPTY_MARK } from "../../lib/format";
import { projectStatusLabel } from "./projectStatus";

export const projectName = (project: Project) => project.name;
const descriptionText = (project: Project) => project.description ?? "";
const statusSortValue = (project: Project) => project.status;

/** The columns of the projects table. */
export function useProjectsColumns(): Column<Project>[] {
  const { t } = useTranslation();
  return useMemo(() => {
    // Two labels in all: looked up once, not once per project.
    const active = projectStatusLabel(t, "Active");
    const inactive = projectStatusLabel(t, "Inactive");
    const statusText = (project: Project) => (project.status === "Active" ? active : inactive);
    return [
      nameColumn<Project>("project", t("project.name"), projectName),
      {
        key: "description",
        header: t("project.description"),
        accessor: (project) => <span className="line-clamp-2">{project.description || EMPTY_MARK}</span>,
        searchValue: descriptionText,
      },
      {
        key: "status",
        header: t("project.status"),
        accessor: statusText,
        searchValue: statusText,
        // The stored value, so "Active" comes first in both languages.
        sortValue: statusSortValue,
        className: "w-36",
      },
    ];
  }, [t]);
}
