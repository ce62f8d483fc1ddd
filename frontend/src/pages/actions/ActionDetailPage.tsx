import { useTranslation } from "react-i18next";
import type { Action } from "../../api/types";
import {
  AttachmentsPanel,
  Badge,
  DetailCard,
  InfoRow,
  PillLinks,
  RecordDetailFrame,
  recordDetailRoute,
} from "../../components";
import { discussionTypeLabel } from "../../lib/discussionTypes";
import { formatDateTime, fullName } from "../../lib/format";
import { indexedById } from "../../lib/recordIndexes";
import { statusTone } from "../../lib/status";
import { useAction, useActionMutations, useCurrentUser, usePersons } from "../../queries";
import { ActionForm } from "./ActionForm";
import { actionInputFrom, initiatorText, recipientsOf } from "./actionRules";
import { RichTextSectionCard } from "./RichTextSectionCard";
import { EMPTY_LIST } from "../../lib/emptyList";

export const ActionDetailPage = recordDetailRoute("action", useAction, ActionDetail);

function ActionDetail({ record: action }: { record: Action }) {
  const { t } = useTranslation();
  const persons = usePersons();
  const currentUser = useCurrentUser();
  const mutations = useActionMutations();

  const personById = indexedById(persons.data ?? EMPTY_LIST);
  const recipients = recipientsOf(action, personById).map((person) => ({ id: person.id, name: fullName(person) }));
  const typeLabel = action.discussionType ? discussionTypeLabel(t, action.discussionType) : undefined;

  const saveText = (member: "preparation" | "conclusion") => (html: string) =>
    mutations.update.mutateAsync({ id: action.id, input: actionInputFrom(action, { [member]: html || null }) });

  return (
    <RecordDetailFrame
      kind="action"
      record={action}
      name={action.title}
      subtitle={typeLabel}
      mutations={mutations}
      form={ActionForm}
    >
      <DetailCard title={t("action.singular")}>
        <InfoRow label={t("action.status")} value={<Badge tone={statusTone(action.status)}>{action.status}</Badge>} />
        <InfoRow label={t("action.discussion_type")} value={typeLabel} />
        <InfoRow label={t("action.scheduled_date")} value={formatDateTime(action.scheduledDate)} />
        <InfoRow label={t("action.completed_date")} value={formatDateTime(action.completedDate)} />
      </DetailCard>
      <DetailCard title={`${t("action.from_person")} / ${t("action.to_persons")}`}>
        <p className="py-1 text-sm text-slate-500">
          {t("action.from_person")} : <span className="font-medium text-slate-800">{initiatorText(t, currentUser.data)}</span>
        </p>
        <div className="py-1 text-sm">
          <div className="mb-1 text-slate-500">{t("action.to_persons")} :</div>
          <PillLinks items={recipients} kind="person" />
        </div>
      </DetailCard>
      <RichTextSectionCard
        title={t("action.preparation")}
        value={action.preparation ?? ""}
        onSave={saveText("preparation")}
        saving={mutations.update.isPending}
      />
      <RichTextSectionCard
        title={t("action.conclusion")}
        value={action.conclusion ?? ""}
        onSave={saveText("conclusion")}
        saving={mutations.update.isPending}
      />
      <AttachmentsPanel entityType="action" entityId={action.id} />
    </RecordDetailFrame>
  );
}
