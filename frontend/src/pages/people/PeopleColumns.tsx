import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Person, Tag, TagIdMap } from "../../api/types";
import { nameColumn, tagsColumn, type Column } from "../../components";
import { EMPTY_MARK, fullName } from "../../lib/format";

const orDash = (value: string | null | undefined) => (value ? value : EMPTY_MARK);

/** The columns of the people table. */
export function usePeopleColumns(companyNames: Map<string, string>, tags: Tag[], tagIds: TagIdMap): Column<Person>[] {
  const { t } = useTranslation();
  return useMemo(() => {
    const companyOf = (person: Person) =>
      (person.currentCompanyId && companyNames.get(person.currentCompanyId)) || "";
    const circleText = (person: Person) =>
      person.circleOfRelation == null ? EMPTY_MARK : String(person.circleOfRelation);
    return [
      nameColumn<Person>("person", t("person.full_name"), fullName, (person) =>
        `${person.lastName} ${person.firstName}`.toLowerCase(),
      ),
      {
        key: "role",
        header: t("person.role"),
        accessor: (person) => orDash(person.role),
        searchValue: (person) => person.role ?? "",
        sortValue: (person) => person.role ?? "",
      },
      {
        key: "email",
        header: t("person.professional_email"),
        accessor: (person) => orDash(person.professionalEmail),
        searchValue: (person) => person.professionalEmail ?? "",
        sortValue: (person) => person.professionalEmail ?? "",
      },
      {
        key: "company",
        header: t("person.current_company"),
        accessor: (person) => orDash(companyOf(person)),
        searchValue: companyOf,
        sortValue: (person) => companyOf(person).toLowerCase(),
      },
      {
        key: "circle",
        header: t("person.circle_short"),
        accessor: circleText,
        searchValue: circleText,
        sortValue: (person) => person.circleOfRelation ?? 99,
        className: "w-20",
      },
      tagsColumn<Person>(t("tag.plural"), tags, tagIds),
    ];
  }, [t, companyNames, tags, tagIds]);
}
