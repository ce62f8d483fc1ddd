import type { ReactNode } from "react";
import type { RecordKind } from "../../routes/paths";
import type { RecordFormComponent } from "../recordForm";
import type { RecordMutations } from "../recordMutations";
import { DetailGrid } from "./DetailCard";
import { DetailPageDialogs } from "./DetailPageDialogs";
import { DetailPageHeader } from "./DetailPageHeader";
import { TimestampsCard } from "./TimestampsCard";
import { useRecordDetailPage } from "./useRecordDetailPage";

interface StoredRecord {
  id: string;
  createdAt: string;
  updatedAt: string;
}

export interface RecordDetailFrameProps<R extends StoredRecord, Input> {
  kind: RecordKind;
  record: R;
  /** The record's name: the page's title and the edit title. */
  name: string;
  subtitle?: ReactNode;
  mutations: RecordMutations<Input>;
  form: RecordFormComponent<R, Input>;
  /** The record's cards; its timestamps close the grid. */
  children: ReactNode;
}

/**
 * A detail page around its cards: the title with back, edit and delete, the
 * grid of cards ending with the record's timestamps, the edit modal and the
 * delete confirmation.
 */
export function RecordDetailFrame<R extends StoredRecord, Input>(props: RecordDetailFrameProps<R, Input>) {
  const { kind, record, name, subtitle, mutations, form, children } = props;
  const page = useRecordDetailPage<Input>(kind, record.id, mutations);
  return (
    <div>
      <DetailPageHeader title={name} subtitle={subtitle} onEdit={page.openEdit} onDelete={page.askDelete} />
      <DetailGrid>
        {children}
        <TimestampsCard createdAt={record.createdAt} updatedAt={record.updatedAt} />
      </DetailGrid>
      <DetailPageDialogs page={page} record={record} name={name} form={form} />
    </div>
  );
}
