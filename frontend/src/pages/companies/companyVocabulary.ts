import type { TFunction } from "i18next";
import { EMPTY_MARK } from "../../lib/format";

/** The stored sector values, in the order choices and filters offer them. */
export const companySectors = [
  "Agroalimentaire",
  "Association",
  "Audit",
  "Bank",
  "BTP",
  "Consulting",
  "Cybersecurity",
  "Defense",
  "Education",
  "Energie",
  "ESN",
  "Gouvernementale",
  "Hotellerie",
  "Immobilier",
  "Industry",
  "JeuVideo",
  "Jobboard",
  "Juridique",
  "Laboratoire",
  "Luxe",
  "Media",
  "Medical",
  "Outplacement",
  "Outsourcing",
  "Recherche",
  "Retail",
  "Telecom",
  "Tourisme",
  "Transport",
  "Other",
] as const;

const NO_LABEL = "\u0000";

/**
 * A sector as shown: its label in the active language, or the stored text
 * itself when no label exists (sectors brought in by an import keep theirs).
 */
export function sectorLabel(t: TFunction, sector: string | null | undefined): string {
  if (!sector) return EMPTY_MARK;
  // The stored text is never handed to the dictionary as its default: it would
  // be read as a template ("{{…}}", "$t(…)").
  const label = t(`company.sectors.${sector.toLowerCase()}`, { defaultValue: NO_LABEL });
  return label === NO_LABEL ? sector : label;
}

/**
 * `sectorLabel` for a whole list: one dictionary look-up per distinct sector, where a look-up
 * per company cost this engine about a hundred milliseconds per thousand companies.
 */
export function sectorLabeller(t: TFunction): (sector: string | null | undefined) => string {
  const labels = new Map<string, string>();
  return (sector) => {
    const stored = sector ?? "";
    let label = labels.get(stored);
    if (label === undefined) {
      label = sectorLabel(t, stored);
      labels.set(stored, label);
    }
    return label;
  };
}

const SIZE_KEYS = ["company.sizes.micro", "company.sizes.pme", "company.sizes.eti", "company.sizes.ge"];

/**
 * The size choices of the active language. A size is stored as its label, so
 * a company saved in the other language keeps that language's text.
 */
export function companySizeLabels(t: TFunction): string[] {
  return SIZE_KEYS.map((key) => t(key));
}

export const companyPriorities = [1, 2, 3, 4, 5];
