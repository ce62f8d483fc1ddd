import { useId, useMemo, useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import type { Action, ActionInput } from "../../api/types";
import { FormField, MultiSelect, RichTextEditor } from "../../components";
import { discussionTypeLabel, discussionTypes } from "../../lib/discussionTypes";
import { EMPTY_MARK, fullName } from "../../lib/format";
import { usePersons } from "../../queries";
import {
  actionInputFromForm,
  emptyAction,
  formStateFromAction,
  localParts,
  withDate,
  withTime,
  type ActionFormState,
} from "./actionForm";
import { actionStatuses } from "./actionRules";

export interface ActionFormProps {
  initial?: Action;
  onSubmit: (input: ActionInput) => void;
  onCancel: () => void;
  submitting?: boolean;
}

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
        <input
          type="time"
          className="input"
          aria-labelledby={`${id}-label`}
          value={time}
          onChange={(event) => onTime(event.target.value)}
        />
      </div>
    </div>
  );
}

/** Creates or edits an action; the page sends what it hands over. */
export function ActionForm({ initial, onSubmit, onCancel, submitting = false }: ActionFormProps) {
  const { t } = useTranslation();
  const persons = usePersons();
  const [state, setState] = useState<ActionFormState>(() => (initial ? formStateFromAction(initial) : emptyAction()));
  const set = <K extends keyof ActionFormState>(member: K, value: ActionFormState[K]) =>
    setState((previous) => ({ ...previous, [member]: value }));
  const change = (update: (previous: ActionFormState) => Partial<ActionFormState>) =>
    setState((previous) => ({ ...previous, ...update(previous) }));

  const personOptions = useMemo(
    () => (persons.data ?? []).map((person) => ({ id: person.id, label: fullName(person) })),
    [persons.data],
  );

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit(actionInputFromForm(state));
  };

  return (
    <form onSubmit={submit} className="space-y-4">
      <FormField label={`${t("action.title")} *`}>
        {(id) => (
          <input id={id} className="input" required value={state.title} onChange={(event) => set("title", event.target.value)} />
        )}
      </FormField>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
        <FormField label={t("action.status")}>
          {(id) => (
            <select id={id} className="input" value={state.status} onChange={(event) => set("status", event.target.value)}>
              {actionStatuses.map(({ status, labelKey }) => (
                <option key={status} value={status}>
                  {t(labelKey)}
                </option>
              ))}
            </select>
          )}
        </FormField>
        <MomentInputs
          label={t("action.scheduled_date")}
          required
          value={state.scheduledDate}
          onDate={(date) => change((p) => ({ scheduledDate: withDate(p.scheduledDate, date, false) ?? p.scheduledDate }))}
          onTime={(time) => change((p) => ({ scheduledDate: withTime(p.scheduledDate, time) ?? p.scheduledDate }))}
        />
        <MomentInputs
          label={t("action.completed_date")}
          value={state.completedDate}
          onDate={(date) => change((p) => ({ completedDate: withDate(p.completedDate, date, true) }))}
          onTime={(time) => change((p) => ({ completedDate: withTime(p.completedDate, time) }))}
        />
      </div>
      <FormField label={t("action.discussion_type")}>
        {(id) => (
          <select
            id={id}
            className="input"
            value={state.discussionType}
            onChange={(event) => set("discussionType", event.target.value)}
          >
            <option value="">{EMPTY_MARK}</option>
            {discussionTypes.map((type) => (
              <option key={type} value={type}>
                {discussionTypeLabel(t, type)}
              </option>
            ))}
          </select>
        )}
      </FormField>
      <div>
        <span className="label">{t("action.to_persons")}</span>
        <MultiSelect
          options={personOptions}
          value={state.toPersonIds}
          onChange={(toPersonIds) => set("toPersonIds", toPersonIds)}
          placeholder={t("common.search")}
        />
      </div>
      <div>
        <span className="label">{t("action.preparation")}</span>
        <RichTextEditor
          value={state.preparation}
          onChange={(html) => set("preparation", html)}
          placeholder={t("action.preparation")}
          minHeight="100px"
        />
      </div>
      <div>
        <span className="label">{t("action.conclusion")}</span>
        <RichTextEditor
          value={state.conclusion}
          onChange={(html) => set("conclusion", html)}
          placeholder={t("action.conclusion")}
          minHeight="100px"
        />
      </div>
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
