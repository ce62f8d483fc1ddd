import { useTranslation } from "react-i18next";
import { ConfirmDialog } from "../ConfirmDialog";
import type { RecordFormComponent } from "../recordForm";
import { formModalTitle } from "./formModalTitle";
import { RecordFormModal } from "./RecordFormModal";
import type { RecordListPageState } from "./useRecordListPage";

export interface ListPageDialogsProps<Row extends { id: string }, Input> {
  page: RecordListPageState<Row, Input>;
  /** The dictionary key of the kind's singular name, for the add title. */
  singularKey: string;
  /** The record's name, for the edit title. */
  nameOf: (row: Row) => string;
  form: RecordFormComponent<Row, Input>;
}

/** A list page's form modal (add, or edit a row) and its delete confirmation. */
export function ListPageDialogs<Row extends { id: string }, Input>(props: ListPageDialogsProps<Row, Input>) {
  const { page, singularKey, nameOf, form: Form } = props;
  const { t } = useTranslation();
  return (
    <>
      <RecordFormModal
        open={page.formOpen}
        title={formModalTitle(t, singularKey, page.editing ? nameOf(page.editing) : null)}
        onClose={page.closeForm}
      >
        <Form
          initial={page.editing ?? undefined}
          onSubmit={page.save}
          onCancel={page.closeForm}
          submitting={page.saving}
        />
      </RecordFormModal>
      <ConfirmDialog
        open={page.deleting !== null}
        danger
        onCancel={page.cancelDelete}
        onConfirm={() => void page.confirmDelete()}
      />
    </>
  );
}
