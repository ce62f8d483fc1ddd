import clsx from "clsx";
import { memo, useCallback, useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Company, CompanyInput, Project } from "../../api/types";
import {
  ChoiceField,
  companyOptions,
  FormRow,
  InputField,
  RecordChoiceField,
  RecordFormFrame,
  TextAreaField,
  useRecordForm,
  type RecordFormProps,
} from "../../components";
import { otherRecords } from "../../lib/records";
import { useCompanies, useProjects } from "../../queries";
import { companyForm, toggleId } from "./companyForm";
import { companyPriorities, companySectors, companySizeLabels, sectorLabel } from "./companyVocabulary";

// A list not yet arrived counts as empty; one constant keeps the derived lists stable meanwhile.
const NO_COMPANIES: Company[] = [];
const NO_PROJECTS: Project[] = [];
const PRIORITIES = companyPriorities.map((priority) => ({ value: priority, label: priority }));

/**
 * Creates or edits a company, with its parent and its project links (edited
 * here only). A stored sector or size that matches no choice is kept and sent
 * back unless another choice is picked; the choice shows "—" meanwhile.
 */
export function CompanyForm({ initial, onSubmit, onCancel, submitting }: RecordFormProps<Company, CompanyInput>) {
  const { t } = useTranslation();
  const form = useRecordForm(companyForm, { initial, onSubmit });
  const { values, text } = form;
  const companies = useCompanies().data ?? NO_COMPANIES;
  const projects = useProjects().data ?? NO_PROJECTS;
  const parents = useMemo(() => otherRecords(companyOptions(companies), initial?.id), [companies, initial?.id]);
  const sizes = companySizeLabels(t).map((size) => ({ value: size, label: size }));
  const { setValues } = form;
  const toggleProject = useCallback(
    (id: string) => setValues((previous) => ({ ...previous, projectIds: toggleId(previous.projectIds, id) })),
    [setValues],
  );

  return (
    <RecordFormFrame onSubmit={form.submit} onCancel={onCancel} submitting={submitting}>
      <InputField label={`${t("company.name")} *`} required {...text("name")} />
      <FormRow>
        <InputField label={t("company.website")} placeholder="https://…" {...text("website")} />
        <ChoiceField
          label={t("company.sector")}
          none
          options={companySectors.map((sector) => ({ value: sector, label: sectorLabel(t, sector) }))}
          {...text("sector")}
        />
      </FormRow>
      <FormRow columns={3}>
        <ChoiceField label={t("company.size")} none options={sizes} {...text("size")} />
        <InputField
          label={t("company.number_of_employees")}
          type="number"
          min={0}
          step={1}
          {...form.numberChoice("numberOfEmployees")}
        />
        <ChoiceField label={t("company.priority")} none options={PRIORITIES} {...form.numberChoice("priority")} />
      </FormRow>
      <RecordChoiceField
        label={t("company.parent_company")}
        options={parents}
        value={values.parentCompanyId}
        onChange={(id) => form.set("parentCompanyId", id)}
        searchPlaceholder={t("common.search")}
      />
      {projects.length > 0 ? (
        <ProjectPills
          label={t("company.projects")}
          projects={projects}
          selectedIds={values.projectIds}
          onToggle={toggleProject}
        />
      ) : null}
      <TextAreaField label={t("company.description")} className="min-h-[90px]" {...text("description")} />
    </RecordFormFrame>
  );
}

interface ProjectPillsProps {
  label: string;
  projects: Project[];
  selectedIds: string[];
  onToggle: (id: string) => void;
}

/**
 * A pill per project, pressed when linked. Drawn again only when the projects
 * or the links change, not at each keystroke in the other fields.
 */
const ProjectPills = memo(function ProjectPills({ label, projects, selectedIds, onToggle }: ProjectPillsProps) {
  const selected = new Set(selectedIds);
  return (
    <div role="group" aria-label={label}>
      <span className="label">{label}</span>
      <div className="flex flex-wrap gap-2">
        {projects.map((project) => {
          const pressed = selected.has(project.id);
          return (
            <button
              key={project.id}
              type="button"
              aria-pressed={pressed}
              className={clsx(
                "rounded-full border px-3 py-1 text-sm",
                pressed
                  ? "border-lumevrin-500 bg-lumevrin-50 font-medium text-lumevrin-700"
                  : "border-slate-300 text-slate-600 hover:border-lumevrin-400",
              )}
              onClick={() => onToggle(project.id)}
            >
              {project.name}
            </button>
          );
        })}
      </div>
    </div>
  );
});
