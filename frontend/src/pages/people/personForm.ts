import type { Person, PersonInput } from "../../api/types";
import { emptyToNull } from "../../lib/formValues";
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
export function personFormValues(person: Person): PersonInput {
  return {
    firstName: person.firstName,
    lastName: person.lastName,
    department: person.department ?? "",
    role: person.role ?? "",
    mobilePhone: person.mobilePhone ?? "",
    professionalEmail: person.professionalEmail ?? "",
    otherEmails: person.otherEmails ?? [],
    additionalInformation: person.additionalInformation ?? "",
    circleOfRelation: person.circleOfRelation ?? null,
    birthday: person.birthday ?? null,
    currentCompanyId: person.currentCompanyId ?? null,
    primarySourceId: person.primarySourceId ?? null,
    directManagerId: person.directManagerId ?? null,
    secondarySourceIds: person.secondarySourceIds ?? [],
  };
}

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
export function personInputFrom(values: PersonInput): PersonInput {
  return {
    ...values,
    department: emptyToNull(values.department),
    role: emptyToNull(values.role),
    mobilePhone: emptyToNull(values.mobilePhone),
    professionalEmail: emptyToNull(values.professionalEmail),
    additionalInformation: emptyToNull(values.additionalInformation),
  };
}

/** The persons the form offers as source or manager: everyone but the person being edited. */
export function candidatePersons(persons: Person[], editedId: string | undefined): Person[] {
  return otherRecords(persons, editedId);
}
