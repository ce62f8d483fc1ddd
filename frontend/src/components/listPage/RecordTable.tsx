import { useCallback, useMemo, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { detailPath, type RecordKind } from "../../routes/paths";
import { LoadingText } from "../LoadingText";
import { DataTable, type Column } from "../table/DataTable";
import type { TableState } from "../table/useTableState";
import type { SortDir } from "../table/tableLogic";
import { RowActions } from "./RowActions";

export interface RecordTableProps<Row extends { id: string }> {
  kind: RecordKind;
  /** True until the list has arrived the first time: the loading text stands in for the table. */
  loading: boolean;
  rows: Row[];
  columns: Column<Row>[];
  /** The page's table state (`useTableState`): the table shows and records its sort. */
  state: TableState;
  onSortChange: (key: string, dir: SortDir) => void;
  filters?: ReactNode;
  /** The record's name, which its row's edit and delete buttons carry for assistive technology;
   * kept the same from one render to the next. */
  nameOf: (row: Row) => string;
  onEdit: (row: Row) => void;
  onDelete: (row: Row) => void;
}

/** A list page's table: a row opens its record, and ends with its edit and delete buttons. */
export function RecordTable<Row extends { id: string }>(props: RecordTableProps<Row>) {
  const { kind, loading, rows, columns, state, onSortChange, filters, nameOf, onEdit, onDelete } = props;
  const navigate = useNavigate();
  const { t } = useTranslation();
  // Kept the same from one render to the next, so the table draws a row again only when its
  // record or the columns change.
  const labels = useMemo(
    () => ({
      edit: t("common.edit"),
      delete: t("common.delete"),
      editNamed: (name: string) => t("assistive.edit_named", { name }),
      deleteNamed: (name: string) => t("assistive.delete_named", { name }),
    }),
    [t],
  );
  const openRow = useCallback((row: Row) => navigate(detailPath(kind, row.id)), [navigate, kind]);
  const actions = useCallback(
    (row: Row) => (
      <RowActions labels={labels} name={nameOf(row)} onEdit={() => onEdit(row)} onDelete={() => onDelete(row)} />
    ),
    [labels, nameOf, onEdit, onDelete],
  );
  if (loading) return <LoadingText />;
  return (
    <DataTable
      rows={rows}
      columns={columns}
      filters={filters}
      sortKey={state.sortKey}
      sortDir={state.sortDir}
      onSortChange={onSortChange}
      onRowClick={openRow}
      actions={actions}
    />
  );
}
