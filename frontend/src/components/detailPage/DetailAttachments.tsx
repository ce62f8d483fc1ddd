import { AttachmentsPanel } from "../attachments/AttachmentsPanel";

/** The record's attached files, across the whole width of the detail grid. */
export function DetailAttachments({ entityType, entityId }: { entityType: string; entityId: string }) {
  return (
    <div className="md:col-span-2">
      <AttachmentsPanel entityType={entityType} entityId={entityId} />
    </div>
  );
}
