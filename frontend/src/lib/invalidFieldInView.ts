type Field = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

const isField = (target: EventTarget | null): target is Field =>
  target instanceof HTMLInputElement || target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement;

/**
 * A form's check brings its first invalid field into view and focuses it, but the engine scrolls
 * the field itself to the top edge of the box that scrolls it (a dialog's body, under the
 * dialog's header), so the label above it is cut off, and it pays no heed to the field's
 * `scroll-margin-top`. Once the check is over, the focused field's label is brought into view
 * too, the least way.
 */
export function installInvalidFieldInView(doc: Document): () => void {
  let pending = false;
  const reveal = () => {
    pending = false;
    const field = doc.activeElement;
    if (!isField(field) || field.validity.valid) return;
    field.labels?.[0]?.scrollIntoView({ block: "nearest" });
  };
  // Every invalid field of a check gets the event, before the engine focuses the first one.
  const onInvalid = (event: Event) => {
    if (!isField(event.target) || pending) return;
    pending = true;
    setTimeout(reveal, 0);
  };
  // `invalid` does not bubble: only a listener on the way down sees it for every field.
  doc.addEventListener("invalid", onInvalid, true);
  return () => doc.removeEventListener("invalid", onInvalid, true);
}
