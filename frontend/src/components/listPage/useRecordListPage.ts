import { useCallback, useEffect, useRef, useState } from "react";
import { useFetchesSettled } from "../../queries";
import { useRegisterCreate } from "../createShortcut";
import type { RecordMutations } from "../recordMutations";
import { focusListed, followListed, neighbourOf } from "../../focus/listedFocus";

/**
 * The state every list page holds around its table: the form modal (adding,
 * or editing one row) and the row waiting for the delete confirmation. The
 * add action is also the page's Ctrl+N while the page is shown.
 *
 * A failed save keeps the modal open with what was typed and a failed delete
 * keeps the confirmation open; neither shows a message. A confirmed delete
 * hands the focus to the record shown after the deleted one, else the one
 * before, else the page's heading. A record added is read out by a status not shown. A saved edit keeps the focus with the record when the list
 * draws it anew elsewhere (a board's card moved to another column).
 */
export function useRecordListPage<Row extends { id: string }, Input>(
  mutations: RecordMutations<Input, Row>,
): RecordListPageState<Row, Input> {
  const [formOpen, setFormOpen] = useState(false);
  // The record last added, which a status not shown reads out: the form's close gives the focus
  // back to "Ajouter", which says nothing of the save. Cleared when a form opens, so that a
  // second record of the same name is read out too.
  const [added, setAdded] = useState<Row | null>(null);
  const [editing, setEditing] = useState<Row | null>(null);
  const [deleting, setDeleting] = useState<Row | null>(null);
  // Where the focus goes once the confirmation has closed (it gives the focus back to the
  // deleted record's button first): a record's id, or null for the heading.
  const focusAfterDelete = useRef<string | null | undefined>(undefined);
  useEffect(() => {
    if (deleting !== null || focusAfterDelete.current === undefined) return;
    focusListed(focusAfterDelete.current);
    focusAfterDelete.current = undefined;
  }, [deleting]);

  // The watch that keeps the focus with the record last edited, ended when the page goes.
  const stopFollowing = useRef<(() => void) | null>(null);
  const fetchesSettled = useFetchesSettled();
  useEffect(() => () => stopFollowing.current?.(), []);

  const openAdd = useCallback(() => {
    setAdded(null);
    setEditing(null);
    setFormOpen(true);
  }, []);
  useRegisterCreate(openAdd);

  // The control that opened the edit form (a row's or a card's "Modifier").
  const editOpener = useRef<Element | null>(null);
  const openEdit = useCallback((row: Row) => {
    setAdded(null);
    editOpener.current = document.activeElement;
    setEditing(row);
    setFormOpen(true);
  }, []);

  const closeForm = useCallback(() => {
    setFormOpen(false);
    setEditing(null);
  }, []);

  const { create, update, remove } = mutations;

  const save = async (input: Input) => {
    try {
      if (editing) await update.mutateAsync({ id: editing.id, input });
      else setAdded(await create.mutateAsync(input));
    } catch {
      return;
    }
    if (editing) {
      stopFollowing.current?.();
      stopFollowing.current = followListed(editing.id, editOpener.current, fetchesSettled());
    }
    closeForm();
  };

  const confirmDelete = async () => {
    if (!deleting) return;
    const neighbour = neighbourOf(deleting.id);
    try {
      await remove.mutateAsync(deleting.id);
    } catch {
      return;
    }
    focusAfterDelete.current = neighbour;
    setDeleting(null);
  };

  return {
    added,
    formOpen,
    editing,
    openAdd,
    openEdit,
    closeForm,
    save,
    saving: create.isPending || update.isPending,
    deleting,
    askDelete: setDeleting,
    cancelDelete: useCallback(() => setDeleting(null), []),
    confirmDelete,
  };
}

export interface RecordListPageState<Row, Input> {
  /** The record last added from this page, until the form opens again. */
  added: Row | null;
  formOpen: boolean;
  editing: Row | null;
  openAdd: () => void;
  openEdit: (row: Row) => void;
  closeForm: () => void;
  save: (input: Input) => Promise<void>;
  saving: boolean;
  deleting: Row | null;
  askDelete: (row: Row) => void;
  cancelDelete: () => void;
  confirmDelete: () => Promise<void>;
}
