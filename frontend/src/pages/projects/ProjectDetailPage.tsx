import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import type { Project, ProjectInput } from "../../api/types";
import {
  ConfirmDialog,
  DetailAttachments,
  DetailCard,
  DetailGrid,
  DetailPageHeader,
  MultilineText,
  RecordDetailGate,
  RecordFormModal,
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
      <RecordFormModal open={page.editOpen} title={`${t("common.edit")} — ${project.name}`} onClose={page.closeEdit}>
        <ProjectForm initial={project} onSubmit={page.save} onCancel={page.closeEdit} submitting={page.saving} />
      </RecordFormModal>
      <ConfirmDialog
        open={page.deleteOpen}
        danger
        onCancel={page.cancelDelete}
        onConfirm={() => void page.confirmDelete()}
      />
    </div>
  );
}
