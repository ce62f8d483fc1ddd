import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Person } from "../../api/types";
import {
  ActionLines,
  DetailAttachments,
  DetailCard,
  EmptyMark,
  InfoRow,
  joinSubtitle,
  LinkListRow,
  LinkRow,
  MultilineText,
  RecordDetailFrame,
  recordDetailRoute,
  RecordNameLink,
  RecordTagsCard,
} from "../../components";
import { fullName } from "../../lib/format";
import {
  useActions,
  useCompanies,
  usePerson,
  usePersonMutations,
  usePersonTags,
  usePersons,
  useTagMutations,
} from "../../queries";
import { PersonForm } from "./PersonForm";
import { personRelations } from "./personRelations";
import { EMPTY_LIST } from "../../lib/emptyList";

export const PersonDetailPage = recordDetailRoute("person", usePerson, PersonDetail);

function PersonDetail({ record: person }: { record: Person }) {
  const { t } = useTranslation();
  const persons = usePersons().data ?? EMPTY_LIST;
  const companies = useCompanies().data ?? EMPTY_LIST;
  const actions = useActions().data ?? EMPTY_LIST;
  const personTags = usePersonTags(person.id).data;
  const { setPersonTags } = useTagMutations();
  const mutations = usePersonMutations();

  const relations = useMemo(
    () => personRelations(person, persons, companies, actions),
    [person, persons, companies, actions],
  );
  const name = fullName(person);

  return (
    <RecordDetailFrame
      kind="person"
      record={person}
      name={name}
      subtitle={joinSubtitle([person.role, person.department])}
      mutations={mutations}
      form={PersonForm}
    >
      <DetailCard title={t("person.singular")}>
        <InfoRow label={t("person.department")} value={person.department} />
        <InfoRow label={t("person.role")} value={person.role} />
        <InfoRow label={t("person.circle_of_relation")} value={person.circleOfRelation} />
        <InfoRow label={t("person.birthday")} value={person.birthday} />
      </DetailCard>
      <DetailCard title={`${t("person.professional_email")} / ${t("person.mobile_phone")}`}>
        <InfoRow label={t("person.mobile_phone")} value={person.mobilePhone} />
        <InfoRow label={t("person.professional_email")} value={person.professionalEmail} />
        {person.otherEmails.length > 0 ? (
          <div className="mt-2">
            <div className="text-xs uppercase text-slate-500">{t("person.other_emails")}</div>
            <ul className="list-disc pl-5 text-sm">
              {person.otherEmails.map((email, index) => (
                <li key={index}>{email}</li>
              ))}
            </ul>
          </div>
        ) : null}
      </DetailCard>
      <DetailCard title={t("person.current_company")}>
        {relations.company ? (
          <RecordNameLink kind="company" id={relations.company.id}>
            {relations.company.name}
          </RecordNameLink>
        ) : (
          <EmptyMark />
        )}
      </DetailCard>
      {/* "relations" reads the same in both languages. */}
      <DetailCard title={`${t("person.singular")} — relations`}>
        <LinkRow label={t("person.primary_source")} item={relations.primarySource} kind="person" />
        <LinkRow label={t("person.direct_manager")} item={relations.directManager} kind="person" />
        <LinkListRow label={t("person.secondary_sources")} items={relations.secondarySources} kind="person" />
        <LinkListRow label={t("person.primary_source_for")} items={relations.primarySourceFor} kind="person" />
        <LinkListRow label={t("person.direct_manager_for")} items={relations.directReports} kind="person" />
      </DetailCard>
      <RecordTagsCard
        recordTags={personTags}
        onChange={(tagIds) => setPersonTags.mutate({ personId: person.id, tagIds })}
      />
      <DetailCard wide title={t("person.additional_information")}>
        <MultilineText text={person.additionalInformation} />
      </DetailCard>
      <DetailCard wide title={t("person.actions_to")}>
        <ActionLines actions={relations.actions} />
      </DetailCard>
      <DetailAttachments entityType="person" entityId={person.id} />
    </RecordDetailFrame>
  );
}
