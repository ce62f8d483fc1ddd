import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import type { Person, PersonInput } from "../../api/types";
import {
  ChoiceField,
  companyOptions,
  FormRow,
  InputField,
  MultiChoiceField,
  personOptions,
  RecordChoiceField,
  RecordFormFrame,
  TextAreaField,
  useRecordForm,
  type RecordFormProps,
} from "../../components";
import { useCompanies, usePersons } from "../../queries";
import { candidatePersons, parseOtherEmails, personForm } from "./personFormValues";
import { EMPTY_LIST } from "../../lib/emptyList";

const CIRCLES = [1, 2, 3, 4].map((circle) => ({ value: circle, label: circle }));
// A list not yet arrived counts as empty; one constant keeps the derived lists stable meanwhile.

/** Creates or edits a person; the caller sends what it hands over. */
export function PersonForm({ initial, onSubmit, onCancel, submitting }: RecordFormProps<Person, PersonInput>) {
  const { t } = useTranslation();
  const form = useRecordForm(personForm, { initial, onSubmit });
  const { values, set, text, choice } = form;
  // The text area keeps the text as typed; the list is derived from it.
  const [otherEmailsText, setOtherEmailsText] = useState(() => values.otherEmails.join("\n"));
  const persons = usePersons().data ?? EMPTY_LIST;
  const companies = useCompanies().data ?? EMPTY_LIST;
  const candidateOptions = useMemo(() => candidatePersons(personOptions(persons), initial?.id), [persons, initial?.id]);

  return (
    <RecordFormFrame onSubmit={form.submit} onCancel={onCancel} submitting={submitting}>
      <FormRow>
        <InputField label={`${t("person.first_name")} *`} required {...text("firstName")} />
        <InputField label={`${t("person.last_name")} *`} required {...text("lastName")} />
      </FormRow>
      <FormRow>
        <InputField label={t("person.department")} {...text("department")} />
        <InputField label={t("person.role")} {...text("role")} />
      </FormRow>
      <FormRow>
        <InputField label={t("person.mobile_phone")} {...text("mobilePhone")} />
        <InputField label={t("person.professional_email")} type="email" {...text("professionalEmail")} />
      </FormRow>
      <TextAreaField
        label={t("person.other_emails")}
        hint={t("person.other_emails_hint")}
        className="min-h-[70px]"
        value={otherEmailsText}
        onChange={(event) => {
          setOtherEmailsText(event.target.value);
          set("otherEmails", parseOtherEmails(event.target.value));
        }}
      />
      <FormRow>
        <ChoiceField
          label={t("person.circle_of_relation")}
          none
          options={CIRCLES}
          {...form.numberChoice("circleOfRelation")}
        />
        <InputField label={t("person.birthday")} type="date" {...choice("birthday")} />
      </FormRow>
      <RecordChoiceField
        label={t("person.current_company")}
        options={companyOptions(companies)}
        value={values.currentCompanyId}
        onChange={(id) => set("currentCompanyId", id)}
        searchPlaceholder={t("common.search")}
      />
      <FormRow>
        <RecordChoiceField
          label={t("person.primary_source")}
          options={candidateOptions}
          value={values.primarySourceId}
          onChange={(id) => set("primarySourceId", id)}
          searchPlaceholder={t("common.search")}
        />
        <RecordChoiceField
          label={t("person.direct_manager")}
          options={candidateOptions}
          value={values.directManagerId}
          onChange={(id) => set("directManagerId", id)}
          searchPlaceholder={t("common.search")}
        />
      </FormRow>
      <MultiChoiceField
        label={t("person.secondary_sources")}
        options={candidateOptions}
        value={values.secondarySourceIds}
        onChange={(ids) => set("secondarySourceIds", ids)}
        searchPlaceholder={t("common.search")}
      />
      <TextAreaField
        label={t("person.additional_information")}
        className="min-h-[90px]"
        {...text("additionalInformation")}
      />
    </RecordFormFrame>
  );
}
