import type { Company, TagIdMap } from "../../api/types";

export interface CompanyFilters {
  size: string;
  priority: string;
  sector: string;
  tag: string;
}

export const COMPANIES_TABLE = "companies";
export const companiesTableDefaults = {
  sortKey: null,
  sortDir: "asc" as const,
  filters: { size: "", priority: "", sector: "", tag: "" },
};

/**
 * The companies that pass the filters, in list order; "" lets every company
 * pass. Sizes compare the stored text exactly, so a size saved in the other
 * language passes only the empty filter.
 */
export function filterCompanies(companies: Company[], filters: CompanyFilters, tagIds: TagIdMap): Company[] {
  const { size, priority, sector, tag } = filters;
  if (size === "" && priority === "" && sector === "" && tag === "") return companies;
  return companies.filter(
    (company) =>
      (size === "" || company.size === size) &&
      (priority === "" || String(company.priority ?? "") === priority) &&
      (sector === "" || company.sector === sector) &&
      (tag === "" || (tagIds[company.id] ?? []).includes(tag)),
  );
}
