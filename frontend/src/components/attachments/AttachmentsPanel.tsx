import { ExternalLink, Paperclip, Trash2, Upload } from "lucide-react";
import { useMemo, useRef } from "react";
import { useTranslation } from "react-i18next";
import { openDialog } from "../../api/facilities";
import { useAttachmentMutations, useAttachments } from "../../queries";
import { useRemovalFocus } from "../../focus/removalFocus";
import { attachmentDetails } from "./attachmentDetails";

export interface AttachmentsPanelProps {
  entityType: string;
  entityId: string;
}

/**
 * The files attached to one record: add through the native dialog, open, delete at once. Each
 * file's buttons name it to assistive technology. A file deleted hands the focus to the next
 * file's first button, else the previous file's, else "Add".
 */
export function AttachmentsPanel({ entityType, entityId }: AttachmentsPanelProps) {
  const { t } = useTranslation();
  const attachments = useAttachments(entityType, entityId);
  const { add, remove, open } = useAttachmentMutations(entityType, entityId);

  const addFile = async () => {
    const chosen = await openDialog({ multiple: false, directory: false });
    if (typeof chosen !== "string") return;
    // A failure is not shown: the button comes back and the list stays as it was.
    add.mutate(chosen);
  };

  const rows = useMemo(() => attachments.data ?? [], [attachments.data]);
  const list = useRef<HTMLUListElement>(null);
  const addButton = useRef<HTMLButtonElement>(null);
  const removal = useRemovalFocus(
    useMemo(() => rows.map((row) => row.id), [rows]),
    (place) => list.current?.children[place]?.querySelector("button")?.focus(),
    () => addButton.current?.focus(),
  );
  const deleteFile = (id: string) => {
    removal.removing(id);
    remove.mutate(id, { onError: removal.forget });
  };
  return (
    <div className="card md:col-span-2">
      <div className="mb-3 flex items-center justify-between">
        <h3 className="flex items-center gap-2 text-sm font-semibold uppercase text-slate-500">
          <Paperclip size={16} />
          {t("attachment.plural")}
        </h3>
        <button
          ref={addButton}
          type="button"
          className="btn-secondary px-2 py-1 text-xs"
          title={t("attachment.add")}
          disabled={add.isPending}
          onClick={() => void addFile().catch(() => {})}
        >
          <Upload size={14} />
          {t("attachment.add")}
        </button>
      </div>
      {attachments.isLoading ? (
        <p className="text-sm text-slate-400">{t("common.loading")}</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-400">{t("attachment.empty")}</p>
      ) : (
        <ul ref={list} className="divide-y divide-slate-100">
          {rows.map((attachment) => (
            <li key={attachment.id} className="flex items-center gap-3 py-2">
              <Paperclip size={16} className="shrink-0 text-slate-400" />
              <div className="min-w-0 flex-1">
                <p className="truncate text-sm font-medium text-slate-800">{attachment.fileName}</p>
                <p className="text-xs text-slate-400">{attachmentDetails(attachment)}</p>
              </div>
              <button
                type="button"
                className="btn-secondary px-2 py-1 text-xs"
                title={t("attachment.open")}
                aria-label={t("assistive.open_named", { name: attachment.fileName })}
                onClick={() => void open(attachment.id).catch(() => {})}
              >
                <ExternalLink size={14} />
              </button>
              <button
                type="button"
                className="btn-danger px-2 py-1 text-xs"
                title={t("common.delete")}
                aria-label={t("assistive.delete_named", { name: attachment.fileName })}
                disabled={remove.isPending}
                onClick={() => deleteFile(attachment.id)}
              >
                <Trash2 size={14} />
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
