import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Company, CompanyInput } from "../../api/types";
import {
  ChoiceField,
  companyOptions,
  FormRow,
  InputField,
  MultiChoiceField,
  projectOptions,
  RecordChoiceField,
  RecordFormFrame,
  TextAreaField,
  useRecordForm,
  type RecordFormProps,
} from "../../components";
import { otherRecords } from "../../lib/records";
import { useCompanies, useProjects } from "../../queries";
import { companyForm } from "./companyFormValues";
import { companyPriorities, companySectors, companySizeLabels, sectorLabel } from "./companyVocabulary";
import { EMPTY_LIST } from "../../lib/emptyList";

// A list not yet arrived counts as empty; one constant keeps the derived lists stable meanwhile.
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
  const companies = useCompanies().data ?? EMPTY_LIST;
  const projects = useProjects().data ?? EMPTY_LIST;
  const parents = useMemo(() => otherRecords(companyOptions(companies), initial?.id), [companies, initial?.id]);
  const projectChoices = projectOptions(projects);
  const setProjectIds = (projectIds: string[]) => form.setValues((previous) => ({ ...previous, projectIds }));
  const sizes = companySizeLabels(t).map((size) => ({ value: size, label: size }));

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
        <MultiChoiceField
          label={t("company.projects")}
          options={projectChoices}
          value={values.projectIds}
          onChange={setProjectIds}
          searchPlaceholder={t("common.search")}
        />
      ) : null}
      <TextAreaField label={t("company.description")} className="min-h-[90px]" {...text("description")} />
    </RecordFormFrame>
  );
}
