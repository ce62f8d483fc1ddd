import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useCsvExport } from "../../queries";
import { recordKinds, type RecordKind } from "../../routes/recordKinds";
import type { RecordFormComponent } from "../recordForm";
import type { Column } from "../table/DataTable";
import type { SortDir } from "../table/tableLogic";
import type { TableState } from "../table/useTableState";
import { ListPageDialogs } from "./ListPageDialogs";
import { ListPageHeader } from "./ListPageHeader";
import { RecordTable } from "./RecordTable";
import type { RecordListPageState } from "./useRecordListPage";

export interface RecordListPageProps<Row extends { id: string }, Input> {
  /** The kind listed: its "<kind>.plural" title, "<kind>.singular" add title, CSV export and record links. */
  kind: RecordKind;
  page: RecordListPageState<Row, Input>;
  /** The page's table state (`useTableState`). */
  table: { state: TableState; setSort: (key: string, dir: SortDir) => void };
  /** True until the list has arrived the first time. */
  loading: boolean;
  rows: Row[];
  columns: Column<Row>[];
  filters?: ReactNode;
  /** The record's name, for the edit title and the row buttons' names; kept the same from one
   * render to the next (a new function draws every row again). */
  nameOf: (row: Row) => string;
  form: RecordFormComponent<Row, Input>;
  /** Controls shown before the export button (the actions page's view switch). */
  leading?: ReactNode;
  /** Shown in place of the record table (the actions page's board). */
  body?: ReactNode;
}

/** A list page: its title with export and add, the table of its records, and its form and delete dialogs. */
export function RecordListPage<Row extends { id: string }, Input>(props: RecordListPageProps<Row, Input>) {
  const { kind, page, table, loading, rows, columns, filters, nameOf, form, leading, body } = props;
  const { t } = useTranslation();
  const facts = recordKinds[kind];
  const exportCsv = useCsvExport(facts.csvEntity);
  return (
    <div>
      <ListPageHeader
        title={t(facts.pluralKey)}
        leading={leading}
        onExport={() => void exportCsv()}
        onAdd={page.openAdd}
      />
      {/* Present before it speaks: a live region read out is one whose text changes. */}
      <p role="status" className="sr-only">
        {page.added ? t(facts.addedKey, { name: nameOf(page.added) }) : ""}
      </p>
      {body ?? (
        <RecordTable
          kind={kind}
          loading={loading}
          rows={rows}
          columns={columns}
          state={table.state}
          onSortChange={table.setSort}
          filters={filters}
          nameOf={nameOf}
          onEdit={page.openEdit}
          onDelete={page.askDelete}
        />
      )}
      <ListPageDialogs page={page} singularKey={facts.singularKey} nameOf={nameOf} form={form} />
    </div>
  );
}
