import { useMemo, useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import type { Company, Person, PersonInput } from "../../api/types";
import { FormField, MultiSelect } from "../../components";
import { fullName } from "../../lib/format";
import { useCompanies, usePersons } from "../../queries";
import { choiceValue, nullableChoice, nullableNumber } from "../../lib/formValues";
import {
  candidatePersons,
  emptyPerson,
  parseOtherEmails,
  personFormValues,
  personInputFrom,
} from "./personForm";

export interface PersonFormProps {
  initial?: Person;
  onSubmit: (input: PersonInput) => void | Promise<void>;
  onCancel: () => void;
  submitting: boolean;
}

const CIRCLES = [1, 2, 3, 4];
// A list not yet arrived counts as empty; one constant keeps the derived lists stable meanwhile.
const NO_PERSONS: Person[] = [];
const NO_COMPANIES: Company[] = [];

/** Creates or edits a person; the caller sends what it hands over. */
export function PersonForm({ initial, onSubmit, onCancel, submitting }: PersonFormProps) {
  const { t } = useTranslation();
  const [values, setValues] = useState<PersonInput>(() => (initial ? personFormValues(initial) : emptyPerson));
  // The text area keeps the text as typed; the list is derived from it.
  const [otherEmailsText, setOtherEmailsText] = useState(() => values.otherEmails.join("\n"));
  const persons = usePersons().data ?? NO_PERSONS;
  const companies = useCompanies().data ?? NO_COMPANIES;
  const candidates = useMemo(() => candidatePersons(persons, initial?.id), [persons, initial?.id]);
  const candidateOptions = useMemo(
    () => candidates.map((person) => ({ id: person.id, label: fullName(person) })),
    [candidates],
  );

  const set = <K extends keyof PersonInput>(member: K, value: PersonInput[K]) =>
    setValues((previous) => ({ ...previous, [member]: value }));

  const text = (member: "firstName" | "lastName" | "department" | "role" | "mobilePhone" | "professionalEmail") => ({
    value: values[member] ?? "",
    onChange: (event: { target: { value: string } }) => set(member, event.target.value),
  });

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void onSubmit(personInputFrom(values));
  };

  const personChoice = (member: "primarySourceId" | "directManagerId", id: string) => (
    <select
      id={id}
      className="input"
      value={choiceValue(values[member])}
      onChange={(event) => set(member, nullableChoice(event.target.value))}
    >
      <option value="">—</option>
      {candidates.map((person) => (
        <option key={person.id} value={person.id}>
          {fullName(person)}
        </option>
      ))}
    </select>
  );

  return (
    <form className="space-y-4" onSubmit={submit}>
      <div className="grid grid-cols-2 gap-3">
        <FormField label={`${t("person.first_name")} *`}>
          {(id) => <input id={id} className="input" type="text" required {...text("firstName")} />}
        </FormField>
        <FormField label={`${t("person.last_name")} *`}>
          {(id) => <input id={id} className="input" type="text" required {...text("lastName")} />}
        </FormField>
      </div>
      <div className="grid grid-cols-2 gap-3">
        <FormField label={t("person.department")}>
          {(id) => <input id={id} className="input" type="text" {...text("department")} />}
        </FormField>
        <FormField label={t("person.role")}>
          {(id) => <input id={id} className="input" type="text" {...text("role")} />}
        </FormField>
      </div>
      <div className="grid grid-cols-2 gap-3">
        <FormField label={t("person.mobile_phone")}>
          {(id) => <input id={id} className="input" type="text" {...text("mobilePhone")} />}
        </FormField>
        <FormField label={t("person.professional_email")}>
          {(id) => <input id={id} className="input" type="email" {...text("professionalEmail")} />}
        </FormField>
      </div>
      <FormField label={t("person.other_emails")} hint={t("person.other_emails_hint")}>
        {(id) => (
          <textarea
            id={id}
            className="input min-h-[70px]"
            value={otherEmailsText}
            onChange={(event) => {
              setOtherEmailsText(event.target.value);
              set("otherEmails", parseOtherEmails(event.target.value));
            }}
          />
        )}
      </FormField>
      <div className="grid grid-cols-2 gap-3">
        <FormField label={t("person.circle_of_relation")}>
          {(id) => (
            <select
              id={id}
              className="input"
              value={choiceValue(values.circleOfRelation)}
              onChange={(event) =>
                set("circleOfRelation", nullableNumber(event.target.value))
              }
            >
              <option value="">—</option>
              {CIRCLES.map((circle) => (
                <option key={circle} value={circle}>
                  {circle}
                </option>
              ))}
            </select>
          )}
        </FormField>
        <FormField label={t("person.birthday")}>
          {(id) => (
            <input
              id={id}
              className="input"
              type="date"
              value={values.birthday ?? ""}
              onChange={(event) => set("birthday", nullableChoice(event.target.value))}
            />
          )}
        </FormField>
      </div>
      <FormField label={t("person.current_company")}>
        {(id) => (
          <select
            id={id}
            className="input"
            value={choiceValue(values.currentCompanyId)}
            onChange={(event) => set("currentCompanyId", nullableChoice(event.target.value))}
          >
            <option value="">—</option>
            {companies.map((company) => (
              <option key={company.id} value={company.id}>
                {company.name}
              </option>
            ))}
          </select>
        )}
      </FormField>
      <div className="grid grid-cols-2 gap-3">
        <FormField label={t("person.primary_source")}>{(id) => personChoice("primarySourceId", id)}</FormField>
        <FormField label={t("person.direct_manager")}>{(id) => personChoice("directManagerId", id)}</FormField>
      </div>
      <div>
        <span className="label">{t("person.secondary_sources")}</span>
        <MultiSelect
          options={candidateOptions}
          value={values.secondarySourceIds}
          onChange={(ids) => set("secondarySourceIds", ids)}
          placeholder={t("common.search")}
        />
      </div>
      <FormField label={t("person.additional_information")}>
        {(id) => (
          <textarea
            id={id}
            className="input min-h-[90px]"
            value={values.additionalInformation ?? ""}
            onChange={(event) => set("additionalInformation", event.target.value)}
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
