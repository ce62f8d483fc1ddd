import { useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import type { Project, ProjectInput } from "../../api/types";
import { FormField } from "../../components";
import { emptyProject, projectFormValues, projectInputFrom } from "./projectForm";
import { projectStatusLabel, projectStatuses } from "./projectStatus";

export interface ProjectFormProps {
  initial?: Project;
  onSubmit: (input: ProjectInput) => void | Promise<void>;
  onCancel: () => void;
  submitting: boolean;
}

/**
 * Creates or edits a project. A stored status other than the two offered is
 * kept and sent back unless another is chosen.
 */
export function ProjectForm({ initial, onSubmit, onCancel, submitting }: ProjectFormProps) {
  const { t } = useTranslation();
  const [values, setValues] = useState<ProjectInput>(() => (initial ? projectFormValues(initial) : emptyProject));

  const set = <K extends keyof ProjectInput>(member: K, value: ProjectInput[K]) =>
    setValues((previous) => ({ ...previous, [member]: value }));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void onSubmit(projectInputFrom(values));
  };

  return (
    <form className="space-y-4" onSubmit={submit}>
      <FormField label={`${t("project.name")} *`}>
        {(id) => (
          <input
            id={id}
            className="input"
            type="text"
            required
            value={values.name}
            onChange={(event) => set("name", event.target.value)}
          />
        )}
      </FormField>
      <FormField label={t("project.status")}>
        {(id) => (
          <select id={id} className="input" value={values.status} onChange={(event) => set("status", event.target.value)}>
            {projectStatuses.map((status) => (
              <option key={status} value={status}>
                {projectStatusLabel(t, status)}
              </option>
            ))}
          </select>
        )}
      </FormField>
      <FormField label={t("project.description")}>
        {(id) => (
          <textarea
            id={id}
            className="input min-h-[90px]"
            value={values.description ?? ""}
            onChange={(event) => set("description", event.target.value)}
          />
        )}
      </FormField>
      <div className="flex justify-end gap-2">
        <button type="button" className="btn-secondary" onClick={onCancel}>
          {t("common.cancel")}
        </button>
        <button type="submit" className="btn-primary" disabled={submitting}>
          {t("common.save")}
        </button>
      </div>
    </form>
  );
}
