import type { Attachment } from "../../api/types";
import { formatFileSize } from "../../lib/format";

/** The second line of an attachment row: MIME type and size, each left out when absent. */
export function attachmentDetails(attachment: Pick<Attachment, "mimeType" | "sizeBytes">): string {
  return [attachment.mimeType ?? "", formatFileSize(attachment.sizeBytes)].filter(Boolean).join(" · ");
}
