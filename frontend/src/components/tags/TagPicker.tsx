import clsx from "clsx";
import { Plus, Tag as TagIcon } from "lucide-react";
import { useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { useTranslation } from "react-i18next";
import type { Tag } from "../../api/types";
import { perList } from "../../lib/perList";
import { useRemovalFocus } from "../../focus/removalFocus";
import { useDismiss } from "../../focus/useDismiss";
import { TagChip } from "./TagChip";
import { DEFAULT_TAG_COLOR, tagColorFor } from "./tagColors";

export interface TagPickerProps {
  allTags: Tag[];
  selectedIds: string[];
  onChange: (ids: string[]) => void;
  onCreateTag: (name: string, color: string) => Promise<Tag>;
  disabled?: boolean;
}

/** The names the field matches, lower-cased once per tags list rather than per keystroke. */
const lowerCaseNames = perList((tags: Tag[]) => tags.map((tag) => tag.name.toLowerCase()));

/** Chips of the chosen tags, a type-ahead field, suggestions and creation on the spot. */
export function TagPicker({ allTags, selectedIds, onChange, onCreateTag, disabled = false }: TagPickerProps) {
  const { t } = useTranslation();
  const [text, setText] = useState("");
  const [open, setOpen] = useState(false);
  const [creating, setCreating] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const fieldRef = useRef<HTMLInputElement>(null);
  const boxRef = useRef<HTMLDivElement>(null);
  // Each change builds on the selection as last changed here, not on the
  // owner's copy: that copy may not have caught up with a pick made a moment
  // ago, and a second pick computed from it would drop the first. A new copy
  // from the owner (a refetch, a failed change put back) takes over again.
  const ownerIds = useRef(selectedIds);
  const currentIds = useRef(selectedIds);
  if (ownerIds.current !== selectedIds) {
    ownerIds.current = selectedIds;
    currentIds.current = selectedIds;
  }
  const change = (ids: string[]) => {
    currentIds.current = ids;
    onChange(ids);
  };
  const shownIds = new Set(currentIds.current);
  const chosen = allTags.filter((tag) => shownIds.has(tag.id));
  const needle = text.toLowerCase();
  const names = lowerCaseNames(allTags);
  const suggestions = allTags.filter((tag, index) => !shownIds.has(tag.id) && names[index].includes(needle));

  const name = text.trim();
  const creatable = name !== "" && !names.includes(name.toLowerCase());
  const panelShown = open && (suggestions.length > 0 || creatable);

  // A press outside or the focus leaving (Tab on past the field) closes the suggestions and
  // drops the text typed.
  useDismiss(rootRef, () => {
    setOpen(false);
    setText("");
  });

  const focusField = () => fieldRef.current?.focus();

  const pick = (id: string) => {
    if (currentIds.current.includes(id)) return;
    change([...currentIds.current, id]);
    setText("");
    focusField();
  };

  const create = async () => {
    if (!creatable || creating) return;
    setCreating(true);
    try {
      const tag = await onCreateTag(name, tagColorFor(name));
      change([...currentIds.current, tag.id]);
      setText("");
    } catch {
      // The text stays in the field; nothing else changes.
    } finally {
      setCreating(false);
      focusField();
    }
  };

  const removeChip = (id: string) => change(currentIds.current.filter((selected) => selected !== id));
  // A chip removed by its button hands the focus to the next chip, else the one before, else
  // the field. The box holds no other button than the chips'.
  const removal = useRemovalFocus(
    chosen.map((tag) => tag.id),
    (place) => boxRef.current?.querySelectorAll("button")[place]?.focus(),
    focusField,
  );

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      if (suggestions.length > 0) pick(suggestions[0].id);
      else void create();
    } else if (event.key === "Backspace" && text === "" && chosen.length > 0) {
      removeChip(chosen[chosen.length - 1].id);
    }
  };

  const onRowMouseDown = (event: MouseEvent, run: () => void) => {
    event.preventDefault(); // the field keeps the focus
    run();
  };

  return (
    <div ref={rootRef} className="relative">
      <div
        ref={boxRef}
        className={clsx(
          "input flex min-h-[38px] cursor-text flex-wrap items-center gap-1",
          disabled && "pointer-events-none opacity-50",
        )}
        onClick={() => {
          setOpen(true);
          focusField();
        }}
      >
        {chosen.map((tag) => (
          <TagChip
            key={tag.id}
            tag={tag}
            onRemove={() => {
              removal.removing(tag.id);
              removeChip(tag.id);
            }}
          />
        ))}
        <input
          ref={fieldRef}
          type="text"
          className="min-w-[80px] flex-1 border-none bg-transparent p-0 text-sm outline-none focus:ring-0"
          placeholder={chosen.length === 0 ? t("tag.search_or_create") : undefined}
          aria-label={t("tag.search_or_create")}
          value={text}
          disabled={disabled}
          onFocus={() => setOpen(true)}
          onChange={(event) => {
            setText(event.target.value);
            setOpen(true);
          }}
          onKeyDown={onKeyDown}
        />
      </div>
      {panelShown ? (
        <div className="absolute left-0 right-0 z-20 mt-1 max-h-60 overflow-y-auto rounded-md border border-lumevrin-200 bg-white shadow-lg">
          {suggestions.map((tag) => (
            <button
              key={tag.id}
              type="button"
              className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-sm hover:bg-lumevrin-50"
              onMouseDown={(event) => onRowMouseDown(event, () => pick(tag.id))}
            >
              <TagIcon className="h-3.5 w-3.5" style={{ color: tag.color ?? DEFAULT_TAG_COLOR }} />
              {tag.name}
            </button>
          ))}
          {creatable ? (
            <button
              type="button"
              disabled={creating}
              className="flex w-full items-center gap-2 border-t border-lumevrin-100 px-3 py-1.5 text-left text-sm text-lumevrin-700 hover:bg-lumevrin-50"
              onMouseDown={(event) => onRowMouseDown(event, () => void create())}
            >
              <Plus className="h-3.5 w-3.5" />
              {`${t("tag.create")} “${name}”`}
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
