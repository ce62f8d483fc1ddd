import type { TFunction } from "i18next";

/**
 * The title of a record form's modal: "Edit — <name>" while editing,
 * "Add <kind>" for a new record.
 */
export function formModalTitle(t: TFunction, singularKey: string, editingName: string | null): string {
  return editingName === null ? `${t("common.add")} ${t(singularKey)}` : `${t("common.edit")} — ${editingName}`;
}
