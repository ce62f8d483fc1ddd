import { RowIcon } from "../table/rowIcons";

export interface RowActionLabels {
  /** The buttons' titles, as the table shows them. */
  edit: string;
  delete: string;
  /** Their names for assistive technology, which tell whose row they act on. */
  editNamed: (name: string) => string;
  deleteNamed: (name: string) => string;
}

export interface RowActionsProps {
  /** The buttons' texts, worked out once for the whole table. */
  labels: RowActionLabels;
  /** The row's record, as its name column shows it. */
  name: string;
  onEdit: () => void;
  onDelete: () => void;
}

/** The edit and delete buttons at the end of a table row, each named with its record. */
export function RowActions({ labels, name, onEdit, onDelete }: RowActionsProps) {
  return (
    <div className="inline-flex gap-1">
      <button
        type="button"
        className="btn-secondary"
        aria-label={labels.editNamed(name)}
        title={labels.edit}
        onClick={onEdit}
      >
        <RowIcon name="edit" />
      </button>
      <button
        type="button"
        className="btn-danger"
        aria-label={labels.deleteNamed(name)}
        title={labels.delete}
        onClick={onDelete}
      >
        <RowIcon name="delete" />
      </button>
    </div>
  );
}
