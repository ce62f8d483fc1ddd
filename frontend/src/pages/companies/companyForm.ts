import type { Company, CompanyInput } from "../../api/types";
import { emptyToNull } from "../../lib/formValues";

/** The form values of a new company. */
export const emptyCompany: CompanyInput = {
  name: "",
  website: "",
  sector: "",
  size: "",
  numberOfEmployees: null,
  description: "",
  priority: null,
  parentCompanyId: null,
  projectIds: [],
};

/** The form values of an existing company: its 9 input members, absent texts as "". */
export function companyFormValues(company: Company): CompanyInput {
  return {
    name: company.name,
    website: company.website ?? "",
    sector: company.sector ?? "",
    size: company.size ?? "",
    numberOfEmployees: company.numberOfEmployees ?? null,
    description: company.description ?? "",
    priority: company.priority ?? null,
    parentCompanyId: company.parentCompanyId ?? null,
    projectIds: company.projectIds ?? [],
  };
}

/** What the form hands its caller: optional texts left empty become null; the name is sent as typed. */
export function companyInputFrom(values: CompanyInput): CompanyInput {
  return {
    ...values,
    website: emptyToNull(values.website),
    sector: emptyToNull(values.sector),
    size: emptyToNull(values.size),
    description: emptyToNull(values.description),
  };
}

/** A project pill's click: a ticked project is unticked, another is added at the end. */
export function toggleId(ids: string[], id: string): string[] {
  return ids.includes(id) ? ids.filter((other) => other !== id) : [...ids, id];
}
