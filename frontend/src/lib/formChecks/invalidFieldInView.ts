import { listenForInvalidFields } from "./invalidFields";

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
  // Every invalid field of a check is handed over before the engine focuses the first one: only
  // that first one is brought into view.
  return listenForInvalidFields(doc, (field) => {
    if (checking) return;
    checking = true;
    setTimeout(() => {
      checking = false;
    }, 0);
    field.labels?.[0]?.scrollIntoView({ block: "nearest" });
    field.scrollIntoView({ block: "nearest" });
  });
}
