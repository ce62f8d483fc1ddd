import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Tag } from "../../api/types";
import { useTagMutations, useTags } from "../../queries/tags";
import { TagPicker } from "../tags/TagPicker";
import { DetailCard } from "./DetailCard";
import { EMPTY_LIST } from "../../lib/emptyList";

// A list not yet arrived counts as empty; one constant keeps it the same list meanwhile.

export interface RecordTagsCardProps {
  /** The record's own tags, as last read (or optimistically set). */
  recordTags: Tag[] | undefined;
  /** Sends the new selection; the page does not wait for it. */
  onChange: (tagIds: string[]) => void;
}

/** The full-width tags card of a detail page: the picker over every tag. */
export function RecordTagsCard({ recordTags, onChange }: RecordTagsCardProps) {
  const { t } = useTranslation();
  const allTags = useTags().data ?? EMPTY_LIST;
  const { create } = useTagMutations();
  const selectedIds = useMemo(() => (recordTags ?? []).map((tag) => tag.id), [recordTags]);
  return (
    <DetailCard wide title={t("tag.plural")}>
      <TagPicker
        allTags={allTags}
        selectedIds={selectedIds}
        onChange={onChange}
        onCreateTag={(name, color) => create.mutateAsync({ name, color })}
      />
    </DetailCard>
  );
}
