import { Check, Pencil, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { DetailCard, RichTextEditor, RichTextView } from "../../components";
import { focusFellToPage } from "../../focus/pageFocus";

export interface RichTextSectionCardProps {
  title: string;
  value: string;
  onSave: (html: string) => Promise<unknown>;
  saving: boolean;
}

/**
 * A rich text shown, and edited in place: Save only once the text differs, Cancel restores it.
 * "Edit" hands the focus to the editor, named by the card's title; once the editing ends, the
 * focus, gone with the buttons that ended it, comes back to "Edit".
 */
export function RichTextSectionCard({ title, value, onSave, saving }: RichTextSectionCardProps) {
  const { t } = useTranslation();
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(value);
  // While not editing the working copy follows the value.
  const working = editing ? draft : value;
  const header = useRef<HTMLDivElement>(null);
  const editButton = useRef<HTMLButtonElement>(null);
  const ended = useRef(false);

  useEffect(() => {
    if (editing || !ended.current) return;
    ended.current = false;
    // Only a focus left on the card's buttons or fallen to the page: one the user took
    // elsewhere while the text was being saved stays there.
    if (focusFellToPage() || header.current?.contains(document.activeElement)) editButton.current?.focus();
  }, [editing]);

  const end = () => {
    ended.current = true;
    setEditing(false);
  };
  const start = () => {
    setDraft(value);
    setEditing(true);
  };
  const cancel = () => {
    setDraft(value);
    end();
  };
  const save = async () => {
    try {
      await onSave(draft);
    } catch {
      // The card stays open with the working copy; nothing is shown.
      return;
    }
    end();
  };

  return (
    <DetailCard wide>
      <div ref={header} className="mb-3 flex items-center justify-between">
        <h2 className="text-xs font-semibold uppercase tracking-wide text-slate-500">{title}</h2>
        {editing ? (
          <span className="flex gap-2">
            <button type="button" className="btn-secondary px-2 py-1 text-xs" disabled={saving} onClick={cancel}>
              <X className="h-3.5 w-3.5" />
              {t("common.cancel")}
            </button>
            <button
              type="button"
              className="btn-primary px-2 py-1 text-xs"
              disabled={saving || working === value}
              onClick={() => void save()}
            >
              <Check className="h-3.5 w-3.5" />
              {t("common.save")}
            </button>
          </span>
        ) : (
          <button
            ref={editButton}
            type="button"
            className="btn-secondary px-2 py-1 text-xs"
            aria-label={t("assistive.edit_named", { name: title })}
            onClick={start}
          >
            <Pencil className="h-3.5 w-3.5" />
            {t("common.edit")}
          </button>
        )}
      </div>
      {editing ? (
        <RichTextEditor value={working} onChange={setDraft} minHeight="120px" label={title} autoFocus />
      ) : (
        <RichTextView html={value} />
      )}
    </DetailCard>
  );
}
