import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import type { Action, ActionInput } from "../../api/types";
import {
  AttachmentsPanel,
  Badge,
  ConfirmDialog,
  DetailCard,
  DetailGrid,
  DetailPageHeader,
  formModalTitle,
  InfoRow,
  PillLinks,
  RecordDetailGate,
  RecordFormModal,
  TimestampsCard,
  useRecordDetailPage,
} from "../../components";
import { discussionTypeLabel } from "../../lib/discussionTypes";
import { formatDateTime, fullName } from "../../lib/format";
import { statusTone } from "../../lib/status";
import { useAction, useActionMutations, useCurrentUser, usePersons } from "../../queries";
import { ActionForm } from "./ActionForm";
import { actionInputFrom, initiatorText, personMap, recipientsOf } from "./actionRules";
import { RichTextSectionCard } from "./RichTextSectionCard";

export function ActionDetailPage() {
  const { id = "" } = useParams();
  const action = useAction(id);
  return <RecordDetailGate query={action}>{(record) => <ActionDetail action={record} />}</RecordDetailGate>;
}

function ActionDetail({ action }: { action: Action }) {
  const { t } = useTranslation();
  const persons = usePersons();
  const currentUser = useCurrentUser();
  const mutations = useActionMutations();
  const page = useRecordDetailPage<ActionInput>("action", action.id, mutations);

  const personById = useMemo(() => personMap(persons.data), [persons.data]);
  const recipients = recipientsOf(action, personById).map((person) => ({ id: person.id, name: fullName(person) }));
  const typeLabel = action.discussionType ? discussionTypeLabel(t, action.discussionType) : undefined;

  const saveText = (member: "preparation" | "conclusion") => (html: string) =>
    mutations.update.mutateAsync({ id: action.id, input: actionInputFrom(action, { [member]: html || null }) });

  return (
    <div>
      <DetailPageHeader title={action.title} subtitle={typeLabel} onEdit={page.openEdit} onDelete={page.askDelete} />
      <DetailGrid>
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
        <TimestampsCard createdAt={action.createdAt} updatedAt={action.updatedAt} />
      </DetailGrid>
      <RecordFormModal open={page.editOpen} title={formModalTitle(t, "action.singular", action.title)} onClose={page.closeEdit}>
        <ActionForm initial={action} onSubmit={(input) => void page.save(input)} onCancel={page.closeEdit} submitting={page.saving} />
      </RecordFormModal>
      <ConfirmDialog open={page.deleteOpen} danger onCancel={page.cancelDelete} onConfirm={() => void page.confirmDelete()} />
    </div>
  );
}
