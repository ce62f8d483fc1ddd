import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Project, ProjectInput } from "../../api/types";
import {
  FilterSelect,
  ListPageDialogs,
  ListPageHeader,
  RecordTable,
  useRecordListPage,
  useTableState,
} from "../../components";
import { useCsvExport, useProjectMutations, useProjects } from "../../queries";
import { ProjectForm } from "./ProjectForm";
import { useProjectsColumns } from "./ProjectsColumns";
import { PROJECTS_TABLE, filterProjects, projectsTableDefaults } from "./projectsList";
import { projectStatusLabel, projectStatuses } from "./projectStatus";

const NO_PROJECTS: Project[] = [];

export function ProjectsListPage() {
  const { t } = useTranslation();
  const projectsQuery = useProjects();
  const projects = projectsQuery.data ?? NO_PROJECTS;
  const { state, setFilter, setSort } = useTableState(PROJECTS_TABLE, projectsTableDefaults);
  const page = useRecordListPage<Project, ProjectInput>(useProjectMutations());
  const exportCsv = useCsvExport("projects");
  const columns = useProjectsColumns();
  const { status } = state.filters;
  const rows = useMemo(() => filterProjects(projects, status), [projects, status]);

  return (
    <div>
      <ListPageHeader title={t("project.plural")} onExport={() => void exportCsv()} onAdd={page.openAdd} />
      <RecordTable
        kind="project"
        loading={projectsQuery.isLoading}
        rows={rows}
        columns={columns}
        state={state}
        onSortChange={setSort}
        onEdit={page.openEdit}
        onDelete={page.askDelete}
        filters={
          <FilterSelect
            label={t("project.status")}
            value={status}
            onChange={(value) => setFilter("status", value)}
            options={projectStatuses.map((value) => ({ value, label: projectStatusLabel(t, value) }))}
            className="max-w-[200px]"
          />
        }
      />
      <ListPageDialogs page={page} singularKey="project.singular" nameOf={(project) => project.name} form={ProjectForm} />
    </div>
  );
}
