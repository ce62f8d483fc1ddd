import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Action, ActionInput } from "../../api/types";
import { LoadingText, RecordListPage, useRecordListPage, useTableState } from "../../components";
import { byId } from "../../lib/records";
import { useActionMutations, useActions, useCurrentUser, usePersons } from "../../queries";
import { ActionFilters } from "./ActionFilters";
import { ActionForm } from "./ActionForm";
import { actionTitle, useActionColumns } from "./actionColumns";
import { initiatorText } from "./actionRules";
import { ActionsKanban } from "./kanban/ActionsKanban";
import { useActionsViewMode } from "./useActionsViewMode";
import { useStatusMove } from "./useStatusMove";
import { ViewSwitch } from "./ViewSwitch";
import { EMPTY_LIST } from "../../lib/emptyList";

// The list comes latest first: the default sort is the list's own order.
const TABLE_DEFAULTS = { sortKey: "scheduledDate", sortDir: "desc" as const, filters: { status: "", type: "" } };

export function ActionsPage() {
  const { t } = useTranslation();
  const persons = usePersons();
  const currentUser = useCurrentUser();
  const mutations = useActionMutations();
  const page = useRecordListPage<Action, ActionInput>(mutations);
  const { mode, choose } = useActionsViewMode();
  const table = useTableState("actions", TABLE_DEFAULTS);
  const actions = useActions();
  const actionRows = actions.data ?? EMPTY_LIST;
  const statusFilter = table.state.filters.status ?? "";
  const typeFilter = table.state.filters.type ?? "";

  const personById = useMemo(() => byId(persons.data ?? []), [persons.data]);
  const shown = useMemo(
    () =>
      actionRows.filter(
        (action) =>
          (statusFilter === "" || action.status === statusFilter) &&
          (typeFilter === "" || action.discussionType === typeFilter),
      ),
    [actionRows, statusFilter, typeFilter],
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
      loading={actions.isLoading}
      rows={shown}
      columns={columns}
      filters={filters}
      nameOf={actionTitle}
      form={ActionForm}
      leading={<ViewSwitch mode={mode} onChange={choose} />}
      body={mode === "list" ? undefined : actions.isLoading ? <LoadingText /> : board}
    />
  );
}
