import i18n from "i18next";
import { initReactI18next } from "react-i18next";
import { en } from "./en";
import { fr } from "./fr";

export const LANGUAGE_STORAGE_KEY = "lumevrin.lang";
export const DEFAULT_LANGUAGE = "fr";

function storedLanguage(): string | null {
  try {
    return window.localStorage.getItem(LANGUAGE_STORAGE_KEY);
  } catch {
    return null;
  }
}

/**
 * Registers both dictionaries and picks the stored language. Runs once,
 * before the first render; synchronous so the first screen already has its
 * texts. An unknown stored code is kept as is: every lookup then falls back
 * to French.
 */
export function initI18n(): typeof i18n {
  if (i18n.isInitialized) return i18n;
  void i18n.use(initReactI18next).init({
    resources: {
      fr: { translation: fr },
      en: { translation: en },
    },
    lng: storedLanguage() ?? DEFAULT_LANGUAGE,
    fallbackLng: DEFAULT_LANGUAGE,
    initAsync: false,
    // React escapes what it renders; escaping here would show entities.
    interpolation: { escapeValue: false },
  });
  // The engine reads the page's language from the document: its date and time fields and
  // what is read aloud follow it.
  const followLanguage = (code: string) => document.documentElement.setAttribute("lang", code);
  followLanguage(i18n.language);
  i18n.on("languageChanged", followLanguage);
  return i18n;
}

/** Switches the interface language and remembers the choice for the next start. */
export async function setLanguage(code: string): Promise<void> {
  await i18n.changeLanguage(code);
  try {
    window.localStorage.setItem(LANGUAGE_STORAGE_KEY, code);
  } catch {
    // Storage refused: the running page still shows the new language.
  }
}

/** The current interface language code, read by the date formatters. */
export function currentLanguage(): string {
  return i18n.language ?? DEFAULT_LANGUAGE;
}

export { i18n };
