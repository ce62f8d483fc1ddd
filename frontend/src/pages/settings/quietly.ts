/**
 * Runs a page action whose failure is shown nowhere: a rejected command
 * simply ends the action where it failed, leaving every later step undone.
 */
export function quietly(action: () => Promise<unknown>): () => void {
  return () => {
    void action().catch(() => {});
  };
}
