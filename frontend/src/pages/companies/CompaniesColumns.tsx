import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Company, Tag, TagIdMap } from "../../api/types";
import { WebsiteLink, nameColumn, tagsColumn, type Column } from "../../components";
import { EMPTY_MARK } from "../../lib/format";
import { sectorLabeller } from "./companyVocabulary";

// Outside the columns, so that a change of language or tags keeps the name's prepared texts.
export const companyName = (company: Company) => company.name;
const websiteText = (company: Company) => company.website ?? "";

/** The columns of the companies table. */
export function useCompaniesColumns(tags: Tag[], tagIds: TagIdMap): Column<Company>[] {
  const { t } = useTranslation();
  return useMemo(() => {
    const labelOf = sectorLabeller(t);
    const sectorText = (company: Company) => labelOf(company.sector);
    const sizeText = (company: Company) => company.size ?? EMPTY_MARK;
    const priorityText = (company: Company) => (company.priority == null ? EMPTY_MARK : String(company.priority));
    return [
      nameColumn<Company>("company", t("company.name"), companyName),
      {
        key: "sector",
        header: t("company.sector"),
        accessor: sectorText,
        searchValue: sectorText,
        sortValue: (company) => sectorText(company).toLowerCase(),
      },
      {
        key: "size",
        header: t("company.size"),
        accessor: sizeText,
        searchValue: sizeText,
        sortValue: (company) => company.size ?? "",
      },
      {
        key: "priority",
        header: t("company.priority"),
        accessor: priorityText,
        searchValue: priorityText,
        // Companies without priority come after priority 5.
        sortValue: (company) => company.priority ?? 99,
        className: "w-20",
      },
      tagsColumn<Company>(t("tag.plural"), tags, tagIds),
      {
        key: "website",
        header: t("company.website"),
        accessor: (company) => (company.website ? <WebsiteLink website={company.website} /> : EMPTY_MARK),
        searchValue: websiteText,
      },
    ];
  }, [t, tags, tagIds]);
}
