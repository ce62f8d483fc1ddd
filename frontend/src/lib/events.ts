/** Dispatched on the document when Escape is pressed: open dialogs and the search dropdown close. */
export const CLOSE_MODAL_EVENT = "lumevrin:close-modal";

export function dispatchCloseModal(target: Document = document): void {
  target.dispatchEvent(new CustomEvent(CLOSE_MODAL_EVENT));
}
