type Field = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

const isField = (target: EventTarget | null): target is Field =>
  target instanceof HTMLInputElement || target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement;

/**
 * A form's check focuses its first invalid field, and the engine scrolls the field itself to the
 * top edge of the box that scrolls it (a dialog's body, under the dialog's header), so the label
 * above it is cut off; it pays no heed to the field's `scroll-margin-top`. The field and its label
 * are therefore brought into view first, when the check finds the field invalid, the least way:
 * the engine's focus then has nothing to scroll. Scrolling after the focus would hide the
 * message the engine shows beside the field.
 */
export function installInvalidFieldInView(doc: Document): () => void {
  let checking = false;
  // Every invalid field of a check gets the event, in the form's order, before the engine
  // focuses the first one: only that first one is brought into view.
  const onInvalid = (event: Event) => {
    if (!isField(event.target) || checking) return;
    checking = true;
    setTimeout(() => {
      checking = false;
    }, 0);
    event.target.labels?.[0]?.scrollIntoView({ block: "nearest" });
    event.target.scrollIntoView({ block: "nearest" });
  };
  // `invalid` does not bubble: only a listener on the way down sees it for every field.
  doc.addEventListener("invalid", onInvalid, true);
  return () => doc.removeEventListener("invalid", onInvalid, true);
}
