import { useTranslation } from "react-i18next";
import type { Project, ProjectInput } from "../../api/types";
import {
  ChoiceField,
  InputField,
  RecordFormFrame,
  TextAreaField,
  useRecordForm,
  type RecordFormProps,
} from "../../components";
import { projectForm } from "./projectFormValues";
import { projectStatusLabel, projectStatuses } from "./projectStatus";

/**
 * Creates or edits a project. A stored status other than the two offered is
 * kept and sent back unless another is chosen.
 */
export function ProjectForm({ initial, onSubmit, onCancel, submitting }: RecordFormProps<Project, ProjectInput>) {
  const { t } = useTranslation();
  const form = useRecordForm(projectForm, { initial, onSubmit });
  const { text } = form;

  return (
    <RecordFormFrame onSubmit={form.submit} onCancel={onCancel} submitting={submitting}>
      <InputField label={`${t("project.name")} *`} required {...text("name")} />
      <ChoiceField
        label={t("project.status")}
        options={projectStatuses.map((status) => ({ value: status, label: projectStatusLabel(t, status) }))}
        {...text("status")}
      />
      <TextAreaField label={t("project.description")} className="min-h-[90px]" {...text("description")} />
    </RecordFormFrame>
  );
}
