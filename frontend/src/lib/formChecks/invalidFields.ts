/** A control the engine's form check looks at. */
export type Field = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

export const isField = (target: EventTarget | null): target is Field =>
  target instanceof HTMLInputElement || target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement;

/**
 * Hands `onInvalid` every field of `doc` that a form's check finds invalid, in the form's order,
 * before the engine focuses the first one. Answers the removal of the listener.
 */
export function listenForInvalidFields(doc: Document, onInvalid: (field: Field) => void): () => void {
  const listener = (event: Event) => {
    if (isField(event.target)) onInvalid(event.target);
  };
  // `invalid` does not bubble: only a listener on the way down sees it for every field.
  doc.addEventListener("invalid", listener, true);
  return () => doc.removeEventListener("invalid", listener, true);
}
