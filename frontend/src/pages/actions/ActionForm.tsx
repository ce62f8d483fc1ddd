import { useId } from "react";
import { useTranslation } from "react-i18next";
import type { Action, ActionInput, Person } from "../../api/types";
import {
  ChoiceField,
  FormGroup,
  InputField,
  MultiChoiceField,
  personOptions,
  RecordFormFrame,
  RichTextEditor,
  useRecordForm,
  type RecordFormProps,
} from "../../components";
import { discussionTypeLabel, discussionTypes } from "../../lib/discussionTypes";
import { usePersons } from "../../queries";
import { actionForm, localParts, withDate, withTime, type ActionFormState } from "./actionForm";
import { actionStatuses } from "./actionRules";

// A list not yet arrived counts as empty; one constant keeps the options stable meanwhile.
const NO_PERSONS: Person[] = [];

interface MomentInputsProps {
  label: string;
  value: string | null;
  required?: boolean;
  onDate: (date: string) => void;
  onTime: (time: string) => void;
}

/** A moment edited in local time: a date input above a time input. */
function MomentInputs({ label, value, required = false, onDate, onTime }: MomentInputsProps) {
  const id = useId();
  const { date, time } = localParts(value);
  return (
    <div>
      <label id={`${id}-label`} htmlFor={`${id}-date`} className="label">
        {required ? `${label} *` : label}
      </label>
      <div className="space-y-1">
        <input
          id={`${id}-date`}
          type="date"
          className="input"
          required={required}
          value={date}
          onChange={(event) => onDate(event.target.value)}
        />
        {/* A time without a date is ignored: the field waits for the date, rather than keep a typed
            value it cannot use and that the engine would hold against the form on saving. */}
        <input
          type="time"
          className="input disabled:cursor-not-allowed disabled:bg-slate-100"
          aria-labelledby={`${id}-label`}
          disabled={date === ""}
          value={time}
          onChange={(event) => onTime(event.target.value)}
        />
      </div>
    </div>
  );
}

/** Creates or edits an action; the page sends what it hands over. */
export function ActionForm({ initial, onSubmit, onCancel, submitting }: RecordFormProps<Action, ActionInput>) {
  const { t } = useTranslation();
  const persons = usePersons();
  const form = useRecordForm(actionForm, { initial, onSubmit });
  const { values, set, text } = form;
  const change = (update: (previous: ActionFormState) => Partial<ActionFormState>) =>
    form.setValues((previous) => ({ ...previous, ...update(previous) }));

  const richText = (member: "preparation" | "conclusion", label: string) => (
    <FormGroup label={label}>
      <RichTextEditor
        value={values[member]}
        onChange={(html) => set(member, html)}
        placeholder={label}
        minHeight="100px"
      />
    </FormGroup>
  );

  const recipientOptions = personOptions(persons.data ?? NO_PERSONS);

  return (
    <RecordFormFrame onSubmit={form.submit} onCancel={onCancel} submitting={submitting}>
      <InputField label={`${t("action.title")} *`} required {...text("title")} />
      <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
        <ChoiceField
          label={t("action.status")}
          options={actionStatuses.map(({ status, labelKey }) => ({ value: status, label: t(labelKey) }))}
          {...text("status")}
        />
        <MomentInputs
          label={t("action.scheduled_date")}
          required
          value={values.scheduledDate}
          onDate={(date) => change((p) => ({ scheduledDate: withDate(p.scheduledDate, date, false) ?? p.scheduledDate }))}
          onTime={(time) => change((p) => ({ scheduledDate: withTime(p.scheduledDate, time) ?? p.scheduledDate }))}
        />
        <MomentInputs
          label={t("action.completed_date")}
          value={values.completedDate}
          onDate={(date) => change((p) => ({ completedDate: withDate(p.completedDate, date, true) }))}
          onTime={(time) => change((p) => ({ completedDate: withTime(p.completedDate, time) }))}
        />
      </div>
      <ChoiceField
        label={t("action.discussion_type")}
        none
        options={discussionTypes.map((type) => ({ value: type, label: discussionTypeLabel(t, type) }))}
        {...text("discussionType")}
      />
      <MultiChoiceField
        label={t("action.to_persons")}
        options={recipientOptions}
        value={values.toPersonIds}
        onChange={(toPersonIds) => set("toPersonIds", toPersonIds)}
        searchPlaceholder={t("common.search")}
      />
      {richText("preparation", t("action.preparation"))}
      {richText("conclusion", t("action.conclusion"))}
    </RecordFormFrame>
  );
}
