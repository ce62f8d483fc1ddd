import { useTranslation } from "react-i18next";
import type { Action, ActionInput } from "../../api/types";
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
import { actionForm } from "./actionFormValues";
import { actionStatuses } from "./actionRules";
import { MomentInputs } from "./MomentInputs";
import { EMPTY_LIST } from "../../lib/emptyList";

// A list not yet arrived counts as empty; one constant keeps the options stable meanwhile.

/** Creates or edits an action; the page sends what it hands over. */
export function ActionForm({ initial, onSubmit, onCancel, submitting }: RecordFormProps<Action, ActionInput>) {
  const { t } = useTranslation();
  const persons = usePersons();
  const form = useRecordForm(actionForm, { initial, onSubmit });
  const { values, set, text } = form;

  const richText = (member: "preparation" | "conclusion", label: string) => (
    <FormGroup label={label}>
      <RichTextEditor
        value={values[member]}
        onChange={(html) => set(member, html)}
        placeholder={label}
        minHeight="100px"
        label={label}
      />
    </FormGroup>
  );

  const recipientOptions = personOptions(persons.data ?? EMPTY_LIST);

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
          onChange={(scheduledDate) => scheduledDate !== null && set("scheduledDate", scheduledDate)}
        />
        <MomentInputs
          label={t("action.completed_date")}
          value={values.completedDate}
          onChange={(completedDate) => set("completedDate", completedDate)}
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
