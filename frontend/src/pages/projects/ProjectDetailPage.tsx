import { useTranslation } from "react-i18next";
import type { Project } from "../../api/types";
import {
  DetailAttachments,
  DetailCard,
  MultilineText,
  RecordDetailFrame,
  recordDetailRoute,
} from "../../components";
import { useProject, useProjectMutations } from "../../queries";
import { ProjectForm } from "./ProjectForm";
import { projectStatusLabel } from "./projectStatus";

export const ProjectDetailPage = recordDetailRoute("project", useProject, ProjectDetail);

function ProjectDetail({ record: project }: { record: Project }) {
  const { t } = useTranslation();
  return (
    <RecordDetailFrame
      kind="project"
      record={project}
      name={project.name}
      subtitle={projectStatusLabel(t, project.status)}
      mutations={useProjectMutations()}
      form={ProjectForm}
    >
      <DetailCard wide title={t("project.description")}>
        <MultilineText text={project.description} />
      </DetailCard>
      <DetailAttachments entityType="project" entityId={project.id} />
    </RecordDetailFrame>
  );
}
