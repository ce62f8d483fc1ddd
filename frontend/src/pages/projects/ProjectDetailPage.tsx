import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import type { Project, ProjectInput } from "../../api/types";
import {
  DetailAttachments,
  DetailCard,
  DetailGrid,
  DetailPageHeader,
  DetailPageDialogs,
  MultilineText,
  RecordDetailGate,
  TimestampsCard,
  useRecordDetailPage,
} from "../../components";
import { useProject, useProjectMutations } from "../../queries";
import { ProjectForm } from "./ProjectForm";
import { projectStatusLabel } from "./projectStatus";

export function ProjectDetailPage() {
  const { id = "" } = useParams();
  const query = useProject(id);
  return <RecordDetailGate query={query}>{(project) => <ProjectDetail project={project} />}</RecordDetailGate>;
}

function ProjectDetail({ project }: { project: Project }) {
  const { t } = useTranslation();
  const page = useRecordDetailPage<ProjectInput>("project", project.id, useProjectMutations());
  return (
    <div>
      <DetailPageHeader
        title={project.name}
        subtitle={projectStatusLabel(t, project.status)}
        onEdit={page.openEdit}
        onDelete={page.askDelete}
      />
      <DetailGrid>
        <DetailCard wide title={t("project.description")}>
          <MultilineText text={project.description} />
        </DetailCard>
        <DetailAttachments entityType="project" entityId={project.id} />
        <TimestampsCard createdAt={project.createdAt} updatedAt={project.updatedAt} />
      </DetailGrid>
      <DetailPageDialogs page={page} record={project} name={project.name} form={ProjectForm} />
    </div>
  );
}
