import { useTranslation } from "react-i18next";
import { ConfirmDialog } from "../ConfirmDialog";
import { RecordFormModal } from "../listPage/RecordFormModal";
import type { RecordFormComponent } from "../recordForm";
import type { RecordDetailPageState } from "./useRecordDetailPage";

export interface DetailPageDialogsProps<R, Input> {
  page: RecordDetailPageState<Input>;
  record: R;
  /** The record's name, for the edit title. */
  name: string;
  form: RecordFormComponent<R, Input>;
}

/** A detail page's edit modal and its delete confirmation. */
export function DetailPageDialogs<R, Input>({ page, record, name, form: Form }: DetailPageDialogsProps<R, Input>) {
  const { t } = useTranslation();
  return (
    <>
      <RecordFormModal open={page.editOpen} title={`${t("common.edit")} — ${name}`} onClose={page.closeEdit}>
        <Form initial={record} onSubmit={page.save} onCancel={page.closeEdit} submitting={page.saving} />
      </RecordFormModal>
      <ConfirmDialog
        open={page.deleteOpen}
        danger
        onCancel={page.cancelDelete}
        onConfirm={() => void page.confirmDelete()}
      />
    </>
  );
}
