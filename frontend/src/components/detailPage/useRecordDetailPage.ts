import { useCallback, useState } from "react";
import { useNavigate } from "react-router";
import { listPath, type RecordKind } from "../../routes/paths";
import type { RecordMutations } from "../recordMutations";

/**
 * The state of a detail page around its record: the edit modal and the
 * delete confirmation. A save closes the modal once it has succeeded; a
 * delete returns to the kind's list once it has succeeded, whose heading then
 * has the focus (as on any page opened from inside another: `focus/usePageArrival`). Failures keep
 * the modal or the confirmation open and show nothing.
 */
export function useRecordDetailPage<Input>(
  kind: RecordKind,
  id: string,
  mutations: RecordMutations<Input>,
): RecordDetailPageState<Input> {
  const navigate = useNavigate();
  const [editOpen, setEditOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const { update, remove } = mutations;

  const save = async (input: Input) => {
    try {
      await update.mutateAsync({ id, input });
    } catch {
      return;
    }
    setEditOpen(false);
  };

  const confirmDelete = async () => {
    try {
      await remove.mutateAsync(id);
    } catch {
      return;
    }
    setDeleteOpen(false);
    navigate(listPath(kind));
  };

  return {
    editOpen,
    openEdit: useCallback(() => setEditOpen(true), []),
    closeEdit: useCallback(() => setEditOpen(false), []),
    save,
    saving: update.isPending,
    deleteOpen,
    askDelete: useCallback(() => setDeleteOpen(true), []),
    cancelDelete: useCallback(() => setDeleteOpen(false), []),
    confirmDelete,
  };
}

export interface RecordDetailPageState<Input> {
  editOpen: boolean;
  openEdit: () => void;
  closeEdit: () => void;
  save: (input: Input) => Promise<void>;
  saving: boolean;
  deleteOpen: boolean;
  askDelete: () => void;
  cancelDelete: () => void;
  confirmDelete: () => Promise<void>;
}
