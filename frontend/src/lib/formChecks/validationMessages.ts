import type { TFunction } from "i18next";
import { isField, listenForInvalidFields, type Field } from "./invalidFields";

/** What the engine finds wrong with a field, in the interface's words; the empty text when nothing is. */
export function validationMessage(field: Field, t: TFunction): string {
  const { validity } = field;
  if (validity.valid) return "";
  if (validity.valueMissing) return t("validation.value_missing");
  if (validity.typeMismatch && field.type === "email") return t("validation.type_email");
  if (validity.typeMismatch && field.type === "url") return t("validation.type_url");
  if (validity.rangeUnderflow) return t("validation.range_underflow", { min: (field as HTMLInputElement).min });
  if (validity.rangeOverflow) return t("validation.range_overflow", { max: (field as HTMLInputElement).max });
  return t("validation.invalid");
}

/**
 * The engine words its form checks in the language of the system, not in the page's (the
 * lang attribute does not change them): a field it finds invalid is given the same finding in
 * the interface's words as its own message. That message is an error of its own for the
 * engine, so it never outlives the finding: it is worked out again whenever the field changes,
 * and dropped when the field loses the focus (its bubble goes with it) or, for the fields whose
 * bubble is not on show, as soon as the check is over.
 */
export function installValidationMessages(doc: Document, translator: () => TFunction): () => void {
  const worded = new Set<Field>();

  const word = (field: Field) => {
    field.setCustomValidity("");
    const message = validationMessage(field, translator());
    if (message === "") {
      worded.delete(field);
      return;
    }
    field.setCustomValidity(message);
    worded.add(field);
  };
  const drop = (field: Field) => {
    if (!worded.delete(field)) return;
    field.setCustomValidity("");
  };
  // Once a check is over only the focused field shows its bubble.
  const dropUnshown = () => {
    for (const field of [...worded]) if (field !== doc.activeElement) drop(field);
  };

  const onInvalid = (field: Field) => {
    word(field);
    setTimeout(dropUnshown, 0);
  };
  const onChange = (event: Event) => {
    if (isField(event.target) && worded.has(event.target)) word(event.target);
  };
  const onBlur = (event: Event) => {
    if (isField(event.target)) drop(event.target);
  };

  const stopInvalid = listenForInvalidFields(doc, onInvalid);
  doc.addEventListener("input", onChange, true);
  doc.addEventListener("change", onChange, true);
  doc.addEventListener("focusout", onBlur, true);
  return () => {
    stopInvalid();
    doc.removeEventListener("input", onChange, true);
    doc.removeEventListener("change", onChange, true);
    doc.removeEventListener("focusout", onBlur, true);
  };
}
