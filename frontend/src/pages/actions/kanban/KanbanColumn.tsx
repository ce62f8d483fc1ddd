import { useDroppable } from "@dnd-kit/core";
import { SortableContext, verticalListSortingStrategy } from "@dnd-kit/sortable";
import clsx from "clsx";
import { memo, useCallback, useMemo } from "react";
import type { Action } from "../../../api/types";
import { useWindowedRows } from "../../../components";
import { EMPTY_MARK } from "../../../lib/format";
import type { PersonById } from "../actionRules";
import { KanbanCard } from "./KanbanCard";

export interface KanbanColumnProps {
  status: string;
  label: string;
  actions: Action[];
  personById: PersonById;
  onEdit: (action: Action) => void;
  onDelete: (action: Action) => void;
  accentClass: string;
  /** The card being dragged, if any: it stays drawn while its column scrolls. */
  draggingId?: string | null;
  /** The share of the cards in view that is drawn (0, ½, 1): less than all while the board is being drawn. */
  cardsShare?: number;
}

// A card with a one-line title and a line of recipients; the cards drawn are measured.
const CARD_ESTIMATE_PX = 96;
const CARD_GAP_PX = 8;
const DROP_AREA_PADDING_PX = 8;
// The drop area's largest height (its max-h class), taken as its size before it is measured, so
// that the first frame draws the cards in view rather than none and a second pass.
const dropAreaHeight = () => window.innerHeight - 12 * 16;
const estimateCard = () => CARD_ESTIMATE_PX;
// A card's controls: its title's link, "Modifier" and "Supprimer" (the grip is no Tab stop).
const CARD_CONTROLS = "a[href], button:not([tabindex='-1'])";
// Tab goes through every card, drawn or not; the arrows, Page Up/Down, Home and End go card by card.
const CARD_KEYS = { tab: true, pageRows: 4 };

/**
 * One status column. Its drop area scrolls on its own under the header and
 * draws only the cards in view (a column can hold tens of thousands).
 */
export const KanbanColumn = memo(function KanbanColumn(props: KanbanColumnProps) {
  const { status, label, actions, personById, onEdit, onDelete, accentClass, draggingId = null, cardsShare = 1 } = props;
  const { setNodeRef, isOver } = useDroppable({ id: status });
  // A dragged card scrolled out of view keeps its node: the drag reads its data and place.
  const draggedIndex = useMemo(
    () => (draggingId === null ? -1 : actions.findIndex((action) => action.id === draggingId)),
    [actions, draggingId],
  );
  // Kept from one render to the next: a new key function makes the windowing place every card of
  // the column again, on each render of a drag.
  const keyOf = useCallback((index: number) => actions[index].id, [actions]);
  const { scrollRef, virtualizer, listProps, rowProps } = useWindowedRows<HTMLDivElement>({
    count: actions.length,
    estimateSize: estimateCard,
    getItemKey: keyOf,
    gap: CARD_GAP_PX,
    paddingStart: DROP_AREA_PADDING_PX,
    paddingEnd: DROP_AREA_PADDING_PX,
    overscan: 2,
    initialRect: { width: 0, height: dropAreaHeight() },
    pinned: draggedIndex,
    focusable: CARD_CONTROLS,
    keys: CARD_KEYS,
  });
  const dropAreaRef = useCallback(
    (node: HTMLDivElement | null) => {
      scrollRef.current = node;
      setNodeRef(node);
    },
    [scrollRef, setNodeRef],
  );

  const inView = virtualizer.getVirtualItems();
  const drawn = cardsShare >= 1 ? inView : inView.slice(0, Math.ceil(inView.length * cardsShare));
  const drawnKeys = drawn.map((item) => item.key).join("\n");
  const drawnIds = useMemo(() => (drawnKeys === "" ? [] : drawnKeys.split("\n")), [drawnKeys]);

  return (
    <section className="flex min-w-0 flex-col rounded-lg bg-slate-100/60" aria-label={label} data-status={status}>
      <header
        className={clsx(
          "sticky top-0 z-10 flex items-center justify-between rounded-t-lg border-t-4 bg-white px-3 py-2",
          accentClass,
        )}
      >
        <h2 className="text-sm font-semibold text-slate-700">{label}</h2>
        <span className="rounded-full bg-slate-100 px-2 text-xs font-medium text-slate-600">{actions.length}</span>
      </header>
      <div
        ref={dropAreaRef}
        data-drop-area=""
        // No Tab stop of its own: the keys reach every card, drawn or not, and scroll to it.
        {...listProps}
        className={clsx(
          "max-h-[calc(100vh-12rem)] min-h-[120px] flex-1 overflow-y-auto rounded-b-lg",
          isOver && "bg-lumevrin-50 ring-1 ring-lumevrin-200",
        )}
      >
        {/* The sortable items are the cards drawn: the library compares and searches its items
            on every pointer move, which over a whole column would cost a scan of tens of thousands. */}
        <SortableContext id={status} items={drawnIds} strategy={verticalListSortingStrategy}>
          {actions.length === 0 ? (
            <p className="p-2 py-6 text-center text-sm text-slate-400">{EMPTY_MARK}</p>
          ) : (
            <div className="relative" style={{ height: virtualizer.getTotalSize() }}>
              {drawn.map((item) => (
                <div
                  key={item.key}
                  {...rowProps(item)}
                  className="absolute left-2 right-2 top-0"
                >
                  <KanbanCard
                    action={actions[item.index]}
                    personById={personById}
                    onEdit={onEdit}
                    onDelete={onDelete}
                  />
                </div>
              ))}
            </div>
          )}
        </SortableContext>
      </div>
    </section>
  );
});
