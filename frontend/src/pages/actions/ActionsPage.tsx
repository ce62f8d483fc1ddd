import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Action, ActionInput } from "../../api/types";
import { LoadingText, RecordListPage, useListedRows, useRecordListPage, useTableState } from "../../components";
import { byId } from "../../lib/records";
import { useActionMutations, useActions, useCurrentUser, usePersons } from "../../queries";
import { ActionFilters } from "./ActionFilters";
import { ActionForm } from "./ActionForm";
import { useActionColumns } from "./actionColumns";
import { initiatorText } from "./actionRules";
import { ActionsKanban } from "./kanban/ActionsKanban";
import { useActionsViewMode } from "./useActionsViewMode";
import { useStatusMove } from "./useStatusMove";
import { ViewSwitch } from "./ViewSwitch";

// The list comes latest first: the default sort is the list's own order.
const LIST_ORDER = { sortKey: "scheduledDate", sortDir: "desc" as const };
const TABLE_DEFAULTS = { ...LIST_ORDER, filters: { status: "", type: "" } };

export function ActionsPage() {
  const { t } = useTranslation();
  // The persons (for the recipients) are asked for first: the first rows are drawn once they are in.
  const persons = usePersons();
  const currentUser = useCurrentUser();
  const mutations = useActionMutations();
  const page = useRecordListPage<Action, ActionInput>(mutations);
  const { mode, choose } = useActionsViewMode();
  const table = useTableState("actions", TABLE_DEFAULTS);
  // The board shows every action at once: it waits for the whole list.
  const actions = useListedRows(
    "action",
    useActions(),
    table.state.filters,
    mode === "list" && !!persons.data && !currentUser.isLoading,
  );
  const statusFilter = table.state.filters.status ?? "";
  const typeFilter = table.state.filters.type ?? "";

  const personById = useMemo(() => byId(persons.data ?? []), [persons.data]);
  const shown = useMemo(
    () =>
      actions.rows.filter(
        (action) =>
          (statusFilter === "" || action.status === statusFilter) &&
          (typeFilter === "" || action.discussionType === typeFilter),
      ),
    [actions.rows, statusFilter, typeFilter],
  );
  const initiator = initiatorText(t, currentUser.data);
  const columns = useActionColumns(t, initiator, personById);

  const moveToStatus = useStatusMove(mutations.update);

  const filters = <ActionFilters status={statusFilter} type={typeFilter} onChange={table.setFilter} />;
  const board = (
    <div className="space-y-3">
      <div className="flex flex-wrap gap-3">{filters}</div>
      <ActionsKanban
        actions={shown}
        personById={personById}
        onStatusChange={(action, status) => void moveToStatus(action, status)}
        onEdit={page.openEdit}
        onDelete={page.askDelete}
      />
    </div>
  );

  return (
    <RecordListPage
      kind="action"
      page={page}
      table={table}
      loading={actions.loading}
      rows={shown}
      partial={actions.partial}
      listOrder={LIST_ORDER}
      columns={columns}
      filters={filters}
      nameOf={(action) => action.title}
      form={ActionForm}
      leading={<ViewSwitch mode={mode} onChange={choose} />}
      body={mode === "list" ? undefined : actions.loading ? <LoadingText /> : board}
    />
  );
}
