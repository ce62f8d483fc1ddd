import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import type { Action, Company, CompanyInput, Person, Project } from "../../api/types";
import {
  ActionLines,
  DetailAttachments,
  DetailCard,
  DetailGrid,
  DetailPageHeader,
  DetailPageDialogs,
  EmptyNote,
  InfoRow,
  LinkListRow,
  LinkRow,
  MultilineText,
  PillLinks,
  RecordDetailGate,
  RecordTagsCard,
  TimestampsCard,
  WebsiteLink,
  joinSubtitle,
  useRecordDetailPage,
} from "../../components";
import { byId } from "../../lib/records";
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

const NO_COMPANIES: Company[] = [];
const NO_PERSONS: Person[] = [];
const NO_PROJECTS: Project[] = [];
const NO_ACTIONS: Action[] = [];
const PROJECT_PILL = "bg-violet-50 text-violet-700 hover:bg-violet-100";

const numberText = (value: number | null | undefined) => (value == null ? null : String(value));

export function CompanyDetailPage() {
  const { id = "" } = useParams();
  const query = useCompany(id);
  return <RecordDetailGate query={query}>{(company) => <CompanyDetail company={company} />}</RecordDetailGate>;
}

function CompanyDetail({ company }: { company: Company }) {
  const { t } = useTranslation();
  const companies = useCompanies().data ?? NO_COMPANIES;
  const persons = usePersons().data ?? NO_PERSONS;
  const projects = useProjects().data ?? NO_PROJECTS;
  const actions = useActions().data ?? NO_ACTIONS;
  const companyTags = useCompanyTags(company.id).data;
  const { setCompanyTags } = useTagMutations();
  const page = useRecordDetailPage<CompanyInput>("company", company.id, useCompanyMutations());

  const companiesById = useMemo(() => byId(companies), [companies]);
  const relations = useMemo(
    () => companyRelations(company, companiesById, companies, persons, projects, actions),
    [company, companiesById, companies, persons, projects, actions],
  );
  const sector = company.sector ? sectorLabel(t, company.sector) : null;

  return (
    <div>
      <DetailPageHeader
        title={company.name}
        subtitle={joinSubtitle([sector, company.size])}
        onEdit={page.openEdit}
        onDelete={page.askDelete}
      />
      <DetailGrid>
        <DetailCard title={t("company.singular")}>
          <InfoRow label={t("company.sector")} value={sector} />
          <InfoRow label={t("company.size")} value={company.size} />
          <InfoRow label={t("company.number_of_employees")} value={numberText(company.numberOfEmployees)} />
          <InfoRow label={t("company.priority")} value={numberText(company.priority)} />
          <InfoRow
            label={t("company.website")}
            value={company.website ? <WebsiteLink website={company.website} /> : null}
          />
        </DetailCard>
        <DetailCard title={t("company.description")}>
          <MultilineText text={company.description} />
        </DetailCard>
        <DetailCard title={`${t("company.parent_company")} / ${t("company.subsidiaries")}`}>
          <LinkRow label={t("company.parent_company")} item={relations.parent} kind="company" />
          <LinkListRow label={t("company.subsidiaries")} items={relations.subsidiaries} kind="company" />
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
        <TimestampsCard createdAt={company.createdAt} updatedAt={company.updatedAt} />
      </DetailGrid>
      <DetailPageDialogs page={page} record={company} name={company.name} form={CompanyForm} />
    </div>
  );
}
