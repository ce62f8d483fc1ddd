import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Company } from "../../api/types";
import {
  ActionLines,
  DetailAttachments,
  DetailCard,
  EmptyNote,
  InfoRow,
  joinSubtitle,
  LinkListRow,
  LinkRow,
  MultilineText,
  PillLinks,
  RecordDetailFrame,
  recordDetailRoute,
  RecordTagsCard,
  WebsiteLink,
} from "../../components";
import {
  useActions,
  useCompanies,
  useCompany,
  useCompanyMutations,
  useCompanyTags,
  usePersons,
  useProjects,
  useTagMutations,
} from "../../queries";
import { CompanyEmployees } from "./CompanyEmployees";
import { CompanyForm } from "./CompanyForm";
import { companyRelations } from "./companyRelations";
import { sectorLabel } from "./companyVocabulary";
import { EMPTY_LIST } from "../../lib/emptyList";

const PROJECT_PILL = "bg-violet-50 text-violet-700 hover:bg-violet-100";

export const CompanyDetailPage = recordDetailRoute("company", useCompany, CompanyDetail);

function CompanyDetail({ record: company }: { record: Company }) {
  const { t } = useTranslation();
  const companies = useCompanies().data ?? EMPTY_LIST;
  const persons = usePersons().data ?? EMPTY_LIST;
  const projects = useProjects().data ?? EMPTY_LIST;
  const actions = useActions().data ?? EMPTY_LIST;
  const companyTags = useCompanyTags(company.id).data;
  const { setCompanyTags } = useTagMutations();
  const mutations = useCompanyMutations();

  const relations = useMemo(
    () => companyRelations(company, companies, persons, projects, actions),
    [company, companies, persons, projects, actions],
  );
  const sector = company.sector ? sectorLabel(t, company.sector) : null;

  return (
    <RecordDetailFrame
      kind="company"
      record={company}
      name={company.name}
      subtitle={joinSubtitle([sector, company.size])}
      mutations={mutations}
      form={CompanyForm}
    >
      <DetailCard title={t("company.singular")}>
        <InfoRow label={t("company.sector")} value={sector} />
        <InfoRow label={t("company.size")} value={company.size} />
        <InfoRow label={t("company.number_of_employees")} value={company.numberOfEmployees} />
        <InfoRow label={t("company.priority")} value={company.priority} />
        <InfoRow
          label={t("company.website")}
          value={company.website ? <WebsiteLink website={company.website} /> : null}
        />
      </DetailCard>
      <DetailCard title={t("company.description")}>
        <MultilineText text={company.description} />
      </DetailCard>
      <DetailCard title={`${t("company.parent_company")} / ${t("company.subsidiaries")}`}>
        <LinkRow label={`${t("company.parent_company")} :`} item={relations.parent} kind="company" />
        <LinkListRow label={`${t("company.subsidiaries")} :`} items={relations.subsidiaries} kind="company" />
      </DetailCard>
      <DetailCard title={t("company.projects")}>
        <PillLinks
          items={relations.projects}
          kind="project"
          className={PROJECT_PILL}
          empty={<EmptyNote />}
        />
      </DetailCard>
      <RecordTagsCard
        recordTags={companyTags}
        onChange={(tagIds) => setCompanyTags.mutate({ companyId: company.id, tagIds })}
      />
      <DetailCard wide title={t("company.employees")}>
        <CompanyEmployees employees={relations.employees} />
      </DetailCard>
      <DetailCard wide title={t("company.actions_targeting")}>
        <ActionLines actions={relations.actions} />
      </DetailCard>
      <DetailAttachments entityType="company" entityId={company.id} />
    </RecordDetailFrame>
  );
}
