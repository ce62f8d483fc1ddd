import type { Project, ProjectInput } from "../../api/types";
import type { RecordFormModel } from "../../components";
import { formValuesOf, withEmptyAsNull } from "../../lib/formValues";

/** The form values of a new project: active, linked to no company. */
export const emptyProject: ProjectInput = {
  name: "",
  description: "",
  status: "Active",
  companyIds: [],
};

/**
 * The form values of an existing project. Its company links are edited from
 * the company form only; they pass through here unchanged so a save keeps them.
 */
export const projectFormValues = (project: Project): ProjectInput => formValuesOf(emptyProject, project);

/** What the form hands its caller: an empty description becomes null; the name is sent as typed. */
export const projectInputFrom = (values: ProjectInput): ProjectInput => withEmptyAsNull(values, ["description"]);

export const projectForm: RecordFormModel<Project, ProjectInput, ProjectInput> = {
  empty: emptyProject,
  valuesOf: projectFormValues,
  inputOf: projectInputFrom,
};
