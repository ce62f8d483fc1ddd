import { useDroppable } from "@dnd-kit/core";
import { SortableContext, verticalListSortingStrategy } from "@dnd-kit/sortable";
import clsx from "clsx";
import type { Action } from "../../../api/types";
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
}

export function KanbanColumn({ status, label, actions, personById, onEdit, onDelete, accentClass }: KanbanColumnProps) {
  const { setNodeRef, isOver } = useDroppable({ id: status });
  return (
    <section className="flex flex-col rounded-lg bg-slate-100/60" aria-label={label} data-status={status}>
      <header className={clsx("flex items-center justify-between rounded-t-lg border-t-4 bg-white px-3 py-2", accentClass)}>
        <h2 className="text-sm font-semibold text-slate-700">{label}</h2>
        <span className="rounded-full bg-slate-100 px-2 text-xs font-medium text-slate-600">{actions.length}</span>
      </header>
      <div
        ref={setNodeRef}
        className={clsx("min-h-[120px] flex-1 space-y-2 p-2", isOver && "bg-lumevrin-50 ring-1 ring-lumevrin-200")}
      >
        <SortableContext items={actions.map((action) => action.id)} strategy={verticalListSortingStrategy}>
          {actions.length === 0 ? (
            <p className="py-4 text-center text-sm text-slate-400">{EMPTY_MARK}</p>
          ) : (
            actions.map((action) => (
              <KanbanCard key={action.id} action={action} personById={personById} onEdit={onEdit} onDelete={onDelete} />
            ))
          )}
        </SortableContext>
      </div>
    </section>
  );
}
