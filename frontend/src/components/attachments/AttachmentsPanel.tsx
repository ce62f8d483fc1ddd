// Stand-in until the attachments panel is built; the pages already mount it with its final props.
export interface AttachmentsPanelProps {
  entityType: string;
  entityId: string;
}

export function AttachmentsPanel(_props: AttachmentsPanelProps) {
  return null;
}
