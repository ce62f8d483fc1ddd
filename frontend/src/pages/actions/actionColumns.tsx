import type { TFunction } from "i18next";
import type { Action } from "../../api/types";
import { Badge, RecordNameLink, type Column } from "../../components";
import { discussionTypeLabel } from "../../lib/discussionTypes";
import { EMPTY_MARK, formatDate, fullName } from "../../lib/format";
import { statusTone } from "../../lib/status";
import { recipientsOf, recipientsText, type PersonById } from "./actionRules";

/** The list view's columns; the initiator is the same text on every row. */
export function actionColumns(t: TFunction, initiator: string, personById: PersonById): Column<Action>[] {
  const typeLabel = (action: Action) => (action.discussionType ? discussionTypeLabel(t, action.discussionType) : EMPTY_MARK);
  return [
    {
      key: "title",
      header: t("action.title"),
      accessor: (action) => (
        <RecordNameLink kind="action" id={action.id}>
          {action.title}
        </RecordNameLink>
      ),
      searchValue: (action) => action.title,
      sortValue: (action) => action.title.toLowerCase(),
    },
    {
      key: "from",
      header: t("action.from_person"),
      accessor: () => initiator,
      sortValue: () => initiator.toLowerCase(),
    },
    {
      key: "to",
      header: t("action.to_persons"),
      accessor: (action) => recipientsText(action, personById),
      searchValue: (action) => recipientsOf(action, personById).map(fullName).join(" "),
    },
    {
      key: "scheduledDate",
      header: t("action.scheduled_date"),
      accessor: (action) => formatDate(action.scheduledDate),
      sortValue: (action) => action.scheduledDate,
      className: "w-40",
    },
    {
      key: "status",
      header: t("action.status"),
      accessor: (action) => <Badge tone={statusTone(action.status)}>{action.status}</Badge>,
      searchValue: () => "",
      sortValue: (action) => action.status,
      className: "w-32",
    },
    {
      key: "type",
      header: t("action.discussion_type"),
      accessor: typeLabel,
      sortValue: (action) => typeLabel(action).toLowerCase(),
      className: "w-36",
    },
  ];
}
