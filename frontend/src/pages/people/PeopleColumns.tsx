import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Person, Tag, TagIdMap } from "../../api/types";
import { nameColumn, tagsColumn, type Column } from "../../components";
import { EMPTY_MARK, fullName } from "../../lib/format";

const orDash = (value: string | null | undefined) => (value ? value : EMPTY_MARK);
const circleText = (person: Person) =>
  person.circleOfRelation == null ? EMPTY_MARK : String(person.circleOfRelation);

// Kept outside the columns so that the companies or the tags arriving after
// the persons do not make the table sort the persons again.
const nameSortValue = (person: Person) => `${person.lastName} ${person.firstName}`.toLowerCase();
const roleText = (person: Person) => person.role ?? "";
const emailText = (person: Person) => person.professionalEmail ?? "";
const circleSortValue = (person: Person) => person.circleOfRelation ?? 99;

/** The columns of the people table. */
export function usePeopleColumns(companyNames: Map<string, string>, tags: Tag[], tagIds: TagIdMap): Column<Person>[] {
  const { t } = useTranslation();
  const company = useMemo(() => {
    const of = (person: Person) => (person.currentCompanyId && companyNames.get(person.currentCompanyId)) || "";
    // Lower-cased once per company rather than once per person.
    const sortKeys = new Map([...companyNames].map(([id, name]) => [id, name.toLowerCase()]));
    const sortValue = (person: Person) => (person.currentCompanyId && sortKeys.get(person.currentCompanyId)) || "";
    return { of, sortValue };
  }, [companyNames]);
  return useMemo(() => {
    const companyOf = company.of;
    return [
      nameColumn<Person>("person", t("person.full_name"), fullName, nameSortValue),
      {
        key: "role",
        header: t("person.role"),
        accessor: (person) => orDash(person.role),
        searchValue: roleText,
        sortValue: roleText,
      },
      {
        key: "email",
        header: t("person.professional_email"),
        accessor: (person) => orDash(person.professionalEmail),
        searchValue: emailText,
        sortValue: emailText,
      },
      {
        key: "company",
        header: t("person.current_company"),
        accessor: (person) => orDash(companyOf(person)),
        searchValue: companyOf,
        sortValue: company.sortValue,
      },
      {
        key: "circle",
        header: t("person.circle_short"),
        accessor: circleText,
        searchValue: circleText,
        sortValue: circleSortValue,
        className: "w-16",
      },
      // Below 1280 px the tags give their room to the texts; the tag filter stays.
      { ...tagsColumn<Person>(t("tag.plural"), tags, tagIds), className: "hidden xl:table-cell xl:w-48" },
    ];
  }, [t, company, tags, tagIds]);
}
