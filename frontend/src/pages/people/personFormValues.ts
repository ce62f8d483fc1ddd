import type { Person, PersonInput } from "../../api/types";
import type { RecordFormModel } from "../../components";
import { formValuesOf, withEmptyAsNull } from "../../lib/formValues";
import { otherRecords } from "../../lib/records";

/** The form values of a new person. */
export const emptyPerson: PersonInput = {
  firstName: "",
  lastName: "",
  department: "",
  role: "",
  mobilePhone: "",
  professionalEmail: "",
  otherEmails: [],
  additionalInformation: "",
  circleOfRelation: null,
  birthday: null,
  currentCompanyId: null,
  primarySourceId: null,
  directManagerId: null,
  secondarySourceIds: [],
};

/** The form values of an existing person: its 14 input members, absent texts as "". */
export const personFormValues = (person: Person): PersonInput => formValuesOf(emptyPerson, person);

/** The addresses of the other-e-mails text: one per line, trimmed, blank lines dropped. */
export function parseOtherEmails(text: string): string[] {
  return text
    .split(/[\r\n]+/)
    .map((line) => line.trim())
    .filter((line) => line !== "");
}

/**
 * What the form hands its caller: the optional texts left empty become
 * null; the names are sent as typed.
 */
export const personInputFrom = (values: PersonInput): PersonInput =>
  withEmptyAsNull(values, ["department", "role", "mobilePhone", "professionalEmail", "additionalInformation"]);

export const personForm: RecordFormModel<Person, PersonInput, PersonInput> = {
  empty: emptyPerson,
  valuesOf: personFormValues,
  inputOf: personInputFrom,
};

/** The persons the form offers as source or manager: everyone but the person being edited. */
export function candidatePersons<P extends { id: string }>(persons: P[], editedId: string | undefined): P[] {
  return otherRecords(persons, editedId);
}
