import type { TFunction } from "i18next";
import { useMemo } from "react";
import type { Action } from "../../api/types";
import { Badge, RecordNameLink, type Column } from "../../components";
import { discussionTypeLabel } from "../../lib/discussionTypes";
import { EMPTY_MARK, formatDate, fullName } from "../../lib/format";
import { statusTone } from "../../lib/status";
import { recipientsText, type PersonById } from "./actionRules";

export const actionTitle = (action: Action) => action.title;
const titleSortValue = (action: Action) => action.title.toLowerCase();
const scheduledDateSortValue = (action: Action) => action.scheduledDate;
const statusSortValue = (action: Action) => action.status;

/**
 * The recipients' names as the search looks in them and the cell's tooltip shows them: each
 * person's name is built once per persons list, and an action with one recipient shares it.
 */
function recipientsSearchText(personById: PersonById): (action: Action) => string {
  const names = new Map<string, string>();
  const nameOf = (id: string) => {
    let name = names.get(id);
    if (name === undefined) {
      const person = personById.get(id);
      name = person ? fullName(person) : "";
      names.set(id, name);
    }
    return name;
  };
  return (action) => {
    const ids = action.toPersonIds ?? [];
    if (ids.length === 1) return nameOf(ids[0]);
    let text = "";
    for (const id of ids) {
      const name = nameOf(id);
      if (name !== "") text = text === "" ? name : `${text} ${name}`;
    }
    return text;
  };
}

/** The recipients column: the only one that needs the persons list. */
function recipientsColumn(t: TFunction, personById: PersonById): Column<Action> {
  return {
    key: "to",
    header: t("action.to_persons"),
    accessor: (action) => recipientsText(action, personById),
    searchValue: recipientsSearchText(personById),
  };
}

/**
 * The list view's columns; the initiator is the same text on every row. The
 * persons list arriving after the actions only replaces the recipients
 * column: the others keep their sort functions, so the table does not sort
 * the actions again.
 */
export function useActionColumns(t: TFunction, initiator: string, personById: PersonById): Column<Action>[] {
  const fixed = useMemo(() => fixedColumns(t, initiator), [t, initiator]);
  return useMemo(
    () => [...fixed.before, recipientsColumn(t, personById), ...fixed.after],
    [fixed, t, personById],
  );
}

/**
 * The type column's text and sort text of an action, looked up once per
 * stored type (a dictionary look-up per row costs more than the sort).
 */
function typeLabels(t: TFunction) {
  const byType = new Map<string, { label: string; sortText: string }>();
  const of = (action: Action) => {
    const type = action.discussionType;
    if (!type) return null;
    let entry = byType.get(type);
    if (!entry) {
      const label = discussionTypeLabel(t, type);
      entry = { label, sortText: label.toLowerCase() };
      byType.set(type, entry);
    }
    return entry;
  };
  return {
    label: (action: Action) => of(action)?.label ?? EMPTY_MARK,
    sortText: (action: Action) => of(action)?.sortText ?? EMPTY_MARK.toLowerCase(),
  };
}

/** The columns before and after the recipients. */
function fixedColumns(t: TFunction, initiator: string): { before: Column<Action>[]; after: Column<Action>[] } {
  const { label: typeLabel, sortText: typeSortText } = typeLabels(t);
  const initiatorSortValue = initiator.toLowerCase();
  const before: Column<Action>[] = [
    {
      key: "title",
      header: t("action.title"),
      accessor: (action) => (
        <RecordNameLink kind="action" id={action.id}>
          {action.title}
        </RecordNameLink>
      ),
      searchValue: (action) => action.title,
      sortValue: titleSortValue,
      // Titles first, then the recipients: the other columns are short or the same on every row.
      className: "w-1/4",
    },
    {
      key: "from",
      header: t("action.from_person"),
      accessor: () => initiator,
      sortValue: () => initiatorSortValue,
      // The same text on every row: shown only where there is room to spare.
      className: "hidden 2xl:table-cell 2xl:w-40",
    },
  ];
  const after: Column<Action>[] = [
    {
      key: "scheduledDate",
      header: t("action.scheduled_date"),
      accessor: (action) => formatDate(action.scheduledDate),
      sortValue: scheduledDateSortValue,
      className: "w-32",
    },
    {
      key: "status",
      header: t("action.status"),
      accessor: (action) => <Badge tone={statusTone(action.status)}>{action.status}</Badge>,
      searchValue: () => "",
      sortValue: statusSortValue,
      className: "w-24",
    },
    {
      key: "type",
      header: t("action.discussion_type"),
      accessor: typeLabel,
      sortValue: typeSortText,
      className: "w-24 xl:w-32",
    },
  ];
  return { before, after };
}
