import type { ReactNode } from "react";
import { Modal } from "../Modal";

export interface RecordFormModalProps {
  open: boolean;
  title: ReactNode;
  onClose: () => void;
  children: ReactNode;
}

/**
 * The modal that holds a record's form. The modal mounts its body only while
 * open, so each opening starts the form from fresh values.
 */
export function RecordFormModal({ open, title, onClose, children }: RecordFormModalProps) {
  return (
    <Modal open={open} size="lg" title={title} onClose={onClose}>
      {children}
    </Modal>
  );
}
