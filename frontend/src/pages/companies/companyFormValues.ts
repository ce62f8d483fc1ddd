import type { Company, CompanyInput } from "../../api/types";
import type { RecordFormModel } from "../../components";
import { formValuesOf, withEmptyAsNull } from "../../lib/formValues";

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
export const companyFormValues = (company: Company): CompanyInput => formValuesOf(emptyCompany, company);

/** What the form hands its caller: optional texts left empty become null; the name is sent as typed. */
export const companyInputFrom = (values: CompanyInput): CompanyInput =>
  withEmptyAsNull(values, ["website", "sector", "size", "description"]);

export const companyForm: RecordFormModel<Company, CompanyInput, CompanyInput> = {
  empty: emptyCompany,
  valuesOf: companyFormValues,
  inputOf: companyInputFrom,
};
