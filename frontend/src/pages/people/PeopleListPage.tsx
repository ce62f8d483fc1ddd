import { useEffect, useMemo } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import type { Person, PersonInput } from "../../api/types";
import { FilterSelect, RecordListPage, TagFilter, useRecordListPage, useTableState } from "../../components";
import { fullName } from "../../lib/format";
import {
  useAllPersonTagIds,
  useCompanies,
  usePersonMutations,
  usePersons,
  useTags,
} from "../../queries";
import { usePeopleColumns } from "./PeopleColumns";
import { PersonForm } from "./PersonForm";
import { PEOPLE_TABLE, circleFilterFrom, companyNamesById, filterPersons, peopleTableDefaults } from "./peopleList";
import { EMPTY_LIST } from "../../lib/emptyList";

const NO_TAG_IDS = {};
const CIRCLES = ["1", "2", "3", "4"];

export function PeopleListPage() {
  const { t } = useTranslation();
  const companies = useCompanies().data;
  const tags = useTags().data;
  const tagIdsQuery = useAllPersonTagIds();
  const tagIds = tagIdsQuery.data ?? NO_TAG_IDS;
  const table = useTableState(PEOPLE_TABLE, peopleTableDefaults);
  const { state, setFilter } = table;
  const listed = usePersons();
  const persons = listed.data ?? EMPTY_LIST;
  const page = useRecordListPage<Person, PersonInput>(usePersonMutations());
  useCircleFromDashboard((circle) => setFilter("circle", circle));

  const companyNames = useMemo(() => companyNamesById(companies ?? []), [companies]);
  const tagList = useMemo(() => tags ?? [], [tags]);
  const columns = usePeopleColumns(companyNames, tagList, tagIds);
  const circleOptions = useMemo(
    () => CIRCLES.map((value) => ({ value, label: `${t("person.circle_short")} ${value}` })),
    [t],
  );
  const { circle, tag } = state.filters;
  const rows = useMemo(() => filterPersons(persons, { circle, tag }, tagIds), [persons, circle, tag, tagIds]);

  return (
    <RecordListPage
      kind="person"
      page={page}
      table={table}
      loading={listed.isLoading}
      rows={rows}
      columns={columns}
      nameOf={fullName}
      form={PersonForm}
      filters={
        <>
          <FilterSelect
            label={t("person.circle_of_relation")}
            value={circle}
            onChange={(value) => setFilter("circle", value)}
            options={circleOptions}
          />
          <TagFilter tags={tagList} value={tag} onChange={(value) => setFilter("tag", value)} />
        </>
      }
    />
  );
}

/**
 * The dashboard's circle tiles open this page with a circle in the
 * navigation state. It applies once: the history entry's state is then
 * emptied, so coming back to it later shows every circle.
 */
function useCircleFromDashboard(apply: (circle: string) => void) {
  const location = useLocation();
  const navigate = useNavigate();
  const circle = circleFilterFrom(location.state);
  useEffect(() => {
    if (circle === "") return;
    apply(circle);
    navigate(location.pathname + location.search, { replace: true, state: null });
  }, []);
}
