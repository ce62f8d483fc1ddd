import type { TFunction } from "i18next";
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Company, CompanyInput } from "../../api/types";
import { FilterSelect, RecordListPage, TagFilter, useRecordListPage, useTableState } from "../../components";
import { useAllCompanyTagIds, useCompanies, useCompanyMutations, useTags } from "../../queries";
import { companyName, useCompaniesColumns } from "./CompaniesColumns";
import { CompanyForm } from "./CompanyForm";
import { COMPANIES_TABLE, companiesTableDefaults, filterCompanies } from "./companiesList";
import { companyPriorities, companySectors, companySizeLabels, sectorLabel } from "./companyVocabulary";
import { EMPTY_LIST } from "../../lib/emptyList";

const NO_TAG_IDS = {};

export function CompaniesListPage() {
  const { t } = useTranslation();
  const tags = useTags().data;
  const tagIdsQuery = useAllCompanyTagIds();
  const tagIds = tagIdsQuery.data ?? NO_TAG_IDS;
  const table = useTableState(COMPANIES_TABLE, companiesTableDefaults);
  const { state, setFilter } = table;
  const listed = useCompanies();
  const companies = listed.data ?? EMPTY_LIST;
  const page = useRecordListPage<Company, CompanyInput>(useCompanyMutations());

  const tagList = useMemo(() => tags ?? [], [tags]);
  const columns = useCompaniesColumns(tagList, tagIds);
  const choices = useMemo(() => filterChoices(t), [t]);
  const { size, priority, sector, tag } = state.filters;
  const rows = useMemo(
    () => filterCompanies(companies, { size, priority, sector, tag }, tagIds),
    [companies, size, priority, sector, tag, tagIds],
  );

  return (
    <RecordListPage
      kind="company"
      page={page}
      table={table}
      loading={listed.isLoading}
      rows={rows}
      columns={columns}
      nameOf={companyName}
      form={CompanyForm}
      filters={
        <>
          <FilterSelect
            label={t("company.size")}
            value={size}
            onChange={(value) => setFilter("size", value)}
            options={choices.sizes}
          />
          <FilterSelect
            label={t("company.priority")}
            value={priority}
            onChange={(value) => setFilter("priority", value)}
            options={choices.priorities}
          />
          <FilterSelect
            label={t("company.sector")}
            value={sector}
            onChange={(value) => setFilter("sector", value)}
            options={choices.sectors}
          />
          <TagFilter tags={tagList} value={tag} onChange={(value) => setFilter("tag", value)} />
        </>
      }
    />
  );
}

/** The size, priority and sector choices of the active language. */
function filterChoices(t: TFunction) {
  return {
    sizes: companySizeLabels(t).map((label) => ({ value: label, label })),
    priorities: companyPriorities.map((value) => ({ value: String(value), label: String(value) })),
    sectors: companySectors.map((value) => ({ value, label: sectorLabel(t, value) })),
  };
}
