import type { TFunction } from "i18next";

/** The stored statuses the choices offer, in their order. */
export const projectStatuses = ["Active", "Inactive"] as const;

/** A status as shown: "Active" has its own label; every other stored text reads as inactive. */
export function projectStatusLabel(t: TFunction, status: string): string {
  return status === "Active" ? t("project.statuses.active") : t("project.statuses.inactive");
}
