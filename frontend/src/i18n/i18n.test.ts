import { afterEach, describe, expect, it } from "vitest";
import { flattenKeys } from "./dictionary";
import { en } from "./en";
import { fr } from "./fr";
import { i18n, LANGUAGE_STORAGE_KEY, setLanguage } from ".";

const familyCounts = {
  app: 1,
  nav: 8,
  common: 28,
  tag: 4,
  attachment: 5,
  person: 23,
  company: 49,
  action: 24,
  project: 8,
  dashboard: 10,
  calendar: 5,
  settings: 51,
  guide: 20,
  updater: 12,
  validation: 6,
  assistive: 22,
};

describe("dictionaries", () => {
  it("have exactly the same keys in French and English", () => {
    expect(flattenKeys(en).sort()).toEqual(flattenKeys(fr).sort());
  });

  it("hold every family with its number of keys, 276 in all", () => {
    const keys = flattenKeys(fr);
    const counts: Record<string, number> = {};
    for (const key of keys) counts[key.split(".")[0]] = (counts[key.split(".")[0]] ?? 0) + 1;
    expect(counts).toEqual(familyCounts);
    expect(keys).toHaveLength(276);
  });

  it("have no empty text", () => {
    const texts = (tree: object): string[] =>
      Object.values(tree).flatMap((value) => (typeof value === "string" ? [value] : texts(value)));
    expect([...texts(fr), ...texts(en)].filter((text) => text.trim() === "")).toEqual([]);
  });

  it("end the loading texts with the ellipsis character", () => {
    expect(fr.common.loading).toBe("Chargement…");
    expect(en.common.loading).toBe("Loading…");
  });
});

describe("language", () => {
  afterEach(async () => {
    await i18n.changeLanguage("fr");
  });

  it("starts in French when nothing is stored", () => {
    expect(i18n.language).toBe("fr");
    expect(i18n.t("app.title")).toBe("Lumevrin CRM");
    expect(i18n.t("nav.people")).toBe("Personnes");
  });

  it("switches to English and remembers the choice", async () => {
    await setLanguage("en");
    expect(i18n.t("nav.people")).toBe("People");
    expect(window.localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("en");
  });

  it("falls back to French for a language without a dictionary", async () => {
    await i18n.changeLanguage("de");
    expect(i18n.t("common.save")).toBe("Enregistrer");
  });

  it("shows a key missing from both dictionaries as the key itself", () => {
    expect(i18n.t("company.sectors.unknownsector")).toBe("company.sectors.unknownsector");
  });

  it("fills placeholders without escaping markup", async () => {
    await setLanguage("en");
    expect(i18n.t("updater.failed", { message: "<b>x</b> & y" })).toBe("Update failed: <b>x</b> & y");
  });
});
