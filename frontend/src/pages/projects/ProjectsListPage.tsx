import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Project, ProjectInput } from "../../api/types";
import { FilterSelect, RecordListPage, useRecordListPage, useTableState } from "../../components";
import { useProjectMutations, useProjects } from "../../queries";
import { ProjectForm } from "./ProjectForm";
import { projectName, useProjectsColumns } from "./ProjectsColumns";
import { PROJECTS_TABLE, filterProjects, projectsTableDefaults } from "./projectsList";
import { projectStatusLabel, projectStatuses } from "./projectStatus";
import { EMPTY_LIST } from "../../lib/emptyList";

export function ProjectsListPage() {
  const { t } = useTranslation();
  const table = useTableState(PROJECTS_TABLE, projectsTableDefaults);
  const listed = useProjects();
  const projects = listed.data ?? EMPTY_LIST;
  const page = useRecordListPage<Project, ProjectInput>(useProjectMutations());
  const columns = useProjectsColumns();
  const statusOptions = useMemo(
    () => projectStatuses.map((value) => ({ value, label: projectStatusLabel(t, value) })),
    [t],
  );
  const { status } = table.state.filters;
  const rows = useMemo(() => filterProjects(projects, status), [projects, status]);

  return (
    <RecordListPage
      kind="project"
      page={page}
      table={table}
      loading={listed.isLoading}
      rows={rows}
      columns={columns}
      nameOf={projectName}
      form={ProjectForm}
      filters={
        <FilterSelect
          label={t("project.status")}
          value={status}
          onChange={(value) => table.setFilter("status", value)}
          options={statusOptions}
        />
      }
    />
  );
}
