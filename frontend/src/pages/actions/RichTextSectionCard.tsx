import { Check, Pencil, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { DetailCard, RichTextEditor, RichTextView } from "../../components";

export interface RichTextSectionCardProps {
  title: string;
  value: string;
  onSave: (html: string) => Promise<unknown>;
  saving: boolean;
}

/** A rich text shown, and edited in place: Save only once the text differs, Cancel restores it. */
export function RichTextSectionCard({ title, value, onSave, saving }: RichTextSectionCardProps) {
  const { t } = useTranslation();
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(value);
  // While not editing the working copy follows the value.
  const working = editing ? draft : value;

  const start = () => {
    setDraft(value);
    setEditing(true);
  };
  const cancel = () => {
    setDraft(value);
    setEditing(false);
  };
  const save = async () => {
    try {
      await onSave(draft);
    } catch {
      // The card stays open with the working copy; nothing is shown.
      return;
    }
    setEditing(false);
  };

  return (
    <DetailCard wide>
      <div className="mb-3 flex items-center justify-between">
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
          <button type="button" className="btn-secondary px-2 py-1 text-xs" onClick={start}>
            <Pencil className="h-3.5 w-3.5" />
            {t("common.edit")}
          </button>
        )}
      </div>
      {editing ? (
        <RichTextEditor value={working} onChange={setDraft} minHeight="120px" />
      ) : (
        <RichTextView html={value} />
      )}
    </DetailCard>
  );
}
