import { X } from "lucide-react";
import type { MouseEvent } from "react";
import { useTranslation } from "react-i18next";
import type { Tag } from "../../api/types";
import { DEFAULT_TAG_COLOR } from "./tagColors";

export interface TagChipProps {
  tag: Tag;
  onRemove?: () => void;
}

export function TagChip({ tag, onRemove }: TagChipProps) {
  const { t } = useTranslation();
  const remove = (event: MouseEvent) => {
    // The chip sits inside the picker's box, whose click opens the suggestions.
    event.stopPropagation();
    onRemove?.();
  };
  return (
    <span
      className="inline-flex max-w-full items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium text-white"
      style={{ backgroundColor: tag.color ?? DEFAULT_TAG_COLOR }}
      title={tag.name}
    >
      <span className="truncate">{tag.name}</span>
      {onRemove ? (
        <button
          type="button"
          className="shrink-0 rounded-full hover:opacity-75 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-white"
          aria-label={t("common.remove_named", { name: tag.name })}
          onClick={remove}
        >
          <X className="h-3 w-3" aria-hidden="true" />
        </button>
      ) : null}
    </span>
  );
}
