import { RowIcon } from "../table/rowIcons";

export interface RowActionLabels {
  edit: string;
  delete: string;
}

export interface RowActionsProps {
  /** The buttons' names, worked out once for the whole table. */
  labels: RowActionLabels;
  onEdit: () => void;
  onDelete: () => void;
}

/** The edit and delete buttons at the end of a table row. */
export function RowActions({ labels, onEdit, onDelete }: RowActionsProps) {
  return (
    <div className="inline-flex gap-1">
      <button type="button" className="btn-secondary" aria-label={labels.edit} title={labels.edit} onClick={onEdit}>
        <RowIcon name="edit" />
      </button>
      <button type="button" className="btn-danger" aria-label={labels.delete} title={labels.delete} onClick={onDelete}>
        <RowIcon name="delete" />
      </button>
    </div>
  );
}
