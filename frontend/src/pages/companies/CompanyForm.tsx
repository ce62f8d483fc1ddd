import clsx from "clsx";
import { useMemo, useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import type { Company, CompanyInput, Project } from "../../api/types";
import { FormField } from "../../components";
import { choiceValue, nullableChoice, nullableNumber } from "../../lib/formValues";
import { otherRecords } from "../../lib/records";
import { useCompanies, useProjects } from "../../queries";
import { companyFormValues, companyInputFrom, emptyCompany, toggleId } from "./companyForm";
import { companyPriorities, companySectors, companySizeLabels, sectorLabel } from "./companyVocabulary";

export interface CompanyFormProps {
  initial?: Company;
  onSubmit: (input: CompanyInput) => void | Promise<void>;
  onCancel: () => void;
  submitting: boolean;
}

// A list not yet arrived counts as empty; one constant keeps the derived lists stable meanwhile.
const NO_COMPANIES: Company[] = [];
const NO_PROJECTS: Project[] = [];

/**
 * Creates or edits a company, with its parent and its project links (edited
 * here only). A stored sector or size that matches no choice is kept and sent
 * back unless another choice is picked; the choice shows "—" meanwhile.
 */
export function CompanyForm({ initial, onSubmit, onCancel, submitting }: CompanyFormProps) {
  const { t } = useTranslation();
  const [values, setValues] = useState<CompanyInput>(() => (initial ? companyFormValues(initial) : emptyCompany));
  const companies = useCompanies().data ?? NO_COMPANIES;
  const projects = useProjects().data ?? NO_PROJECTS;
  const parents = useMemo(() => otherRecords(companies, initial?.id), [companies, initial?.id]);
  const sizes = companySizeLabels(t);

  const set = <K extends keyof CompanyInput>(member: K, value: CompanyInput[K]) =>
    setValues((previous) => ({ ...previous, [member]: value }));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void onSubmit(companyInputFrom(values));
  };

  return (
    <form className="space-y-4" onSubmit={submit}>
      <FormField label={`${t("company.name")} *`}>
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
      <div className="grid grid-cols-2 gap-3">
        <FormField label={t("company.website")}>
          {(id) => (
            <input
              id={id}
              className="input"
              type="text"
              placeholder="https://…"
              value={values.website ?? ""}
              onChange={(event) => set("website", event.target.value)}
            />
          )}
        </FormField>
        <FormField label={t("company.sector")}>
          {(id) => (
            <select
              id={id}
              className="input"
              value={values.sector ?? ""}
              onChange={(event) => set("sector", event.target.value)}
            >
              <option value="">—</option>
              {companySectors.map((sector) => (
                <option key={sector} value={sector}>
                  {sectorLabel(t, sector)}
                </option>
              ))}
            </select>
          )}
        </FormField>
      </div>
      <div className="grid grid-cols-3 gap-3">
        <FormField label={t("company.size")}>
          {(id) => (
            <select id={id} className="input" value={values.size ?? ""} onChange={(event) => set("size", event.target.value)}>
              <option value="">—</option>
              {sizes.map((size) => (
                <option key={size} value={size}>
                  {size}
                </option>
              ))}
            </select>
          )}
        </FormField>
        <FormField label={t("company.number_of_employees")}>
          {(id) => (
            <input
              id={id}
              className="input"
              type="number"
              min={0}
              step={1}
              value={choiceValue(values.numberOfEmployees)}
              onChange={(event) => set("numberOfEmployees", nullableNumber(event.target.value))}
            />
          )}
        </FormField>
        <FormField label={t("company.priority")}>
          {(id) => (
            <select
              id={id}
              className="input"
              value={choiceValue(values.priority)}
              onChange={(event) => set("priority", nullableNumber(event.target.value))}
            >
              <option value="">—</option>
              {companyPriorities.map((priority) => (
                <option key={priority} value={priority}>
                  {priority}
                </option>
              ))}
            </select>
          )}
        </FormField>
      </div>
      <FormField label={t("company.parent_company")}>
        {(id) => (
          <select
            id={id}
            className="input"
            value={choiceValue(values.parentCompanyId)}
            onChange={(event) => set("parentCompanyId", nullableChoice(event.target.value))}
          >
            <option value="">—</option>
            {parents.map((company) => (
              <option key={company.id} value={company.id}>
                {company.name}
              </option>
            ))}
          </select>
        )}
      </FormField>
      {projects.length > 0 ? (
        <div role="group" aria-label={t("company.projects")}>
          <span className="label">{t("company.projects")}</span>
          <div className="flex flex-wrap gap-2">
            {projects.map((project) => {
              const selected = values.projectIds.includes(project.id);
              return (
                <button
                  key={project.id}
                  type="button"
                  aria-pressed={selected}
                  className={clsx(
                    "rounded-full border px-3 py-1 text-sm",
                    selected
                      ? "border-lumevrin-500 bg-lumevrin-50 font-medium text-lumevrin-700"
                      : "border-slate-300 text-slate-600 hover:border-lumevrin-400",
                  )}
                  onClick={() =>
                    setValues((previous) => ({ ...previous, projectIds: toggleId(previous.projectIds, project.id) }))
                  }
                >
                  {project.name}
                </button>
              );
            })}
          </div>
        </div>
      ) : null}
      <FormField label={t("company.description")}>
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
