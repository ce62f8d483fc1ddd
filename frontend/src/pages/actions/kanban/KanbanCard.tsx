import { useSortable } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import clsx from "clsx";
import { GripVertical, Pencil, Trash2 } from "lucide-react";
import { memo, type CSSProperties, type HTMLAttributes, type Ref } from "react";
import { useTranslation } from "react-i18next";
import type { Action } from "../../../api/types";
import { Badge, RecordNameLink } from "../../../components";
import { formatDate } from "../../../lib/format";
import { statusTone } from "../../../lib/status";
import { recipientsOf, recipientsText, type PersonById } from "../actionRules";

export interface KanbanCardProps {
  action: Action;
  personById: PersonById;
  onEdit: (action: Action) => void;
  onDelete: (action: Action) => void;
  /** The copy that follows the pointer during a drag. */
  overlay?: boolean;
}

interface CardFrameProps extends KanbanCardProps {
  nodeRef?: Ref<HTMLDivElement>;
  handleRef?: Ref<HTMLButtonElement>;
  handleProps?: HTMLAttributes<HTMLButtonElement>;
  style?: CSSProperties;
  dragging?: boolean;
}

type CardPartProps = Omit<KanbanCardProps, "overlay">;

// Every card is drawn again whenever the drag state changes (the board's drag library tells its
// sortables through one context): what the card shows is drawn again only when its action,
// the persons or the callbacks change.
const CardTitle = memo(function CardTitle({ action, onEdit, onDelete }: Omit<CardPartProps, "personById">) {
  const { t } = useTranslation();
  return (
    <>
      <RecordNameLink kind="action" id={action.id} className="min-w-0 flex-1 text-sm">
        {action.title}
      </RecordNameLink>
      {/* Shown under the pointer, and while the keyboard is on the card. */}
      <span className="flex gap-1 opacity-0 group-focus-within:opacity-100 group-hover:opacity-100">
        <button
          type="button"
          className="rounded p-1 text-slate-500 hover:bg-slate-100"
          aria-label={t("assistive.edit_named", { name: action.title })}
          title={t("common.edit")}
          onClick={() => onEdit(action)}
        >
          <Pencil className="h-3.5 w-3.5" />
        </button>
        <button
          type="button"
          className="rounded p-1 text-red-600 hover:bg-red-50"
          aria-label={t("assistive.delete_named", { name: action.title })}
          title={t("common.delete")}
          onClick={() => onDelete(action)}
        >
          <Trash2 className="h-3.5 w-3.5" />
        </button>
      </span>
    </>
  );
});

const CardFacts = memo(function CardFacts({ action, personById }: Pick<CardPartProps, "action" | "personById">) {
  const hasRecipients = recipientsOf(action, personById).length > 0;
  return (
    <>
      <div className="mt-2 flex items-center gap-2 text-xs text-slate-500">
        <Badge tone={statusTone(action.status)}>{action.status}</Badge>
        <span>{formatDate(action.scheduledDate)}</span>
      </div>
      {hasRecipients && <p className="mt-1 truncate text-xs text-slate-600">{recipientsText(action, personById)}</p>}
    </>
  );
});

function CardFrame(props: CardFrameProps) {
  const { action, personById, onEdit, onDelete, overlay, nodeRef, handleRef, handleProps, style, dragging } = props;
  const { t } = useTranslation();
  return (
    <div
      ref={nodeRef}
      style={style}
      data-action-id={action.id}
      data-record-id={overlay ? undefined : action.id}
      className={clsx(
        "group rounded-md border border-slate-200 bg-white p-3",
        dragging ? "opacity-40 shadow-none" : "shadow-sm",
        overlay && "rotate-1 cursor-grabbing shadow-lg",
      )}
    >
      <div className="flex items-start gap-2">
        <button
          type="button"
          ref={handleRef}
          tabIndex={-1}
          className="mt-0.5 cursor-grab text-slate-400 hover:text-slate-600"
          aria-label={t("assistive.move_named", { name: action.title })}
          {...handleProps}
        >
          <GripVertical className="h-4 w-4" />
        </button>
        <CardTitle action={action} onEdit={onEdit} onDelete={onDelete} />
      </div>
      <CardFacts action={action} personById={personById} />
    </div>
  );
}

/** One card on the board, dragged by its grip only. */
function SortableCard(props: KanbanCardProps) {
  const { t } = useTranslation();
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({
    id: props.action.id,
    data: { action: props.action },
    attributes: { roleDescription: t("assistive.board.grip_role") },
  });
  return (
    <CardFrame
      {...props}
      nodeRef={setNodeRef}
      handleRef={setActivatorNodeRef}
      handleProps={{ ...attributes, ...listeners, tabIndex: -1 }}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      dragging={isDragging}
    />
  );
}

export function KanbanCard(props: KanbanCardProps) {
  return props.overlay ? <CardFrame {...props} /> : <SortableCard {...props} />;
}
