import type { Project, ProjectInput } from "../../api/types";
import { emptyToNull } from "../../lib/formValues";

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
export function projectFormValues(project: Project): ProjectInput {
  return {
    name: project.name,
    description: project.description ?? "",
    status: project.status,
    companyIds: project.companyIds ?? [],
  };
}

/** What the form hands its caller: an empty description becomes null; the name is sent as typed. */
export function projectInputFrom(values: ProjectInput): ProjectInput {
  return { ...values, description: emptyToNull(values.description) };
}
