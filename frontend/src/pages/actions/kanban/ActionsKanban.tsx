import {
  DndContext,
  DragOverlay,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragStartEvent,
} from "@dnd-kit/core";
import { useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import type { Action } from "../../../api/types";
import type { PersonById } from "../actionRules";
import { boardAccessibility } from "./boardAccessibility";
import { columnUnderPointer } from "./dropTarget";
import { actionsByStatus, dropStatus, kanbanColumns } from "./kanbanColumns";
import { KanbanCard } from "./KanbanCard";
import { KanbanColumn } from "./KanbanColumn";
import { useFrameByFrame } from "./useFrameByFrame";
import { EMPTY_LIST } from "../../../lib/emptyList";

export interface ActionsKanbanProps {
  actions: Action[];
  personById: PersonById;
  onStatusChange: (action: Action, status: string) => void;
  onEdit: (action: Action) => void;
  onDelete: (action: Action) => void;
}

const draggedAction = (data: { current?: Record<string, unknown> } | null | undefined) =>
  data?.current?.action as Action | undefined;

/**
 * The actions as cards in one column per status. Dropping a card on another
 * column (or on a card there) changes its status; cards are never reordered,
 * each column shows its actions in list order.
 */
export function ActionsKanban({ actions, personById, onStatusChange, onEdit, onDelete }: ActionsKanbanProps) {
  const { t } = useTranslation();
  const [dragging, setDragging] = useState<Action | null>(null);
  // A press that moves less than 5 px stays a click.
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }));
  // The columns stand at once; their cards come half a column a frame.
  const halvesDrawn = useFrameByFrame(kanbanColumns.length * 2);
  // The last grouping, whose unchanged columns the next one keeps.
  const lastColumns = useRef<ReadonlyMap<string, Action[]>>();
  const columns = useMemo(() => {
    lastColumns.current = actionsByStatus(actions, lastColumns.current);
    return lastColumns.current;
  }, [actions]);

  const accessibility = useMemo(() => boardAccessibility(t, actions), [t, actions]);

  const onDragStart = (event: DragStartEvent) => setDragging(draggedAction(event.active.data) ?? null);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    // The card's own node may be gone (its column scrolled): the action taken at the start stands.
    const action = draggedAction(active.data) ?? dragging ?? undefined;
    setDragging(null);
    if (!over) return;
    const status = dropStatus(action, String(over.id), actions);
    if (action && status) onStatusChange(action, status);
  };

  return (
    <DndContext
      sensors={sensors}
      accessibility={accessibility}
      collisionDetection={columnUnderPointer}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={() => setDragging(null)}
    >
      <div className="grid grid-cols-3 gap-4">
        {kanbanColumns.map((column, index) => (
          <KanbanColumn
            key={column.status}
            status={column.status}
            label={t(column.labelKey)}
            accentClass={column.accent}
            actions={columns.get(column.status) ?? EMPTY_LIST}
            personById={personById}
            onEdit={onEdit}
            onDelete={onDelete}
            draggingId={dragging?.status === column.status ? dragging.id : null}
            cardsShare={Math.min(Math.max(halvesDrawn - 2 * index, 0), 2) / 2}
          />
        ))}
      </div>
      <DragOverlay>
        {dragging ? (
          <KanbanCard action={dragging} personById={personById} onEdit={onEdit} onDelete={onDelete} overlay />
        ) : null}
      </DragOverlay>
    </DndContext>
  );
}
