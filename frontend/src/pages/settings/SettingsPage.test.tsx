import { act, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { BackupInfo, LinkedInImportResult, UpdateStatus } from "../../api/types";
import { CommandError, installAnswers, type Answers } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { i18n } from "../../i18n";
import { SettingsPage } from "./SettingsPage";

const DB_PATH = "/home/me/.config/com.lumevrin.lumevrin/lumevrin.db";
const backup = (name: string, sizeBytes = 2048): BackupInfo => ({
  name,
  path: `/home/me/.config/com.lumevrin.lumevrin/backups/${name}`,
  sizeBytes,
  modified: `2026-12-16T${name.slice(18, 20)}:00:00`,
});
const linkedIn: LinkedInImportResult = { total: 5, created: 2, updated: 1, skipped: 2, companiesCreated: 3 };

/** A back end holding the page's settings, with any command answered otherwise by `overrides`. */
function settingsBackend(overrides: Answers = {}) {
  const settings: Record<string, string> = {
    current_user: JSON.stringify({ firstName: "Ada", lastName: "", email: "ada@example.com" }),
    dashboard_show_overdue: "false",
    reminder_lead_time_hours: "48",
  };
  const backups = [backup("lumevrin-20261216-090000.db")];
  const handlers: Answers = {
    get_db_path: () => DB_PATH,
    get_custom_db_path: () => null,
    get_setting: ({ key }) => settings[key as string] ?? null,
    set_setting: ({ key, value }) => {
      settings[key as string] = value as string;
      return null;
    },
    "plugin:app|version": () => "1.2.1",
    list_backups: () => [...backups],
    run_backup_now: () => {
      backups.unshift(backup("lumevrin-20261216-100000.db"));
      return backups[0].path;
    },
    ...overrides,
  };
  const backend = installAnswers(handlers);
  const argsOf = (command: string) => backend.calls.filter((call) => call.command === command).map((call) => call.args);
  return { backend, settings, argsOf };
}

async function openPage() {
  const view = renderAt("/settings", <SettingsPage />);
  // The last value of the loading sequence.
  await screen.findByText("1.2.1");
  // A cached list the page itself does not use, to see what its successes refresh.
  view.client.setQueryData(["persons"], []);
  return view;
}

const fail = (text: string) => () => {
  throw new CommandError(text);
};
const button = (name: string | RegExp) => screen.getByRole("button", { name });
/** The first save button after a field: the one of its card or section. */
const saveAfter = (fieldLabel: string) => {
  const field = screen.getByLabelText(fieldLabel);
  return screen
    .getAllByRole("button", { name: /^Enregistrer/ })
    .find((save) => field.compareDocumentPosition(save) & Node.DOCUMENT_POSITION_FOLLOWING)!;
};
const CUSTOM_PATH = "Chemin personnalisé de la base de données";
const BACKUP_KEEP = "Nombre de sauvegardes à conserver";
/** The page's notice, above the cards (the update check has a status line of its own). */
const notice = () => screen.queryAllByRole("status").find((region) => !region.closest("section"))?.textContent ?? null;

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("loading", () => {
  it("reads every value one command after the other and shows them", async () => {
    const { backend } = settingsBackend({ get_custom_db_path: () => "/data/lumevrin.db" });
    await openPage();
    const sequence = backend.calls
      .filter((call) => call.args.key !== "current_user")
      .map((call) => (call.command === "get_setting" ? `get_setting ${call.args.key}` : call.command));
    expect(sequence).toEqual([
      "get_db_path",
      "get_custom_db_path",
      "get_setting backup_keep",
      "get_setting dashboard_show_overdue",
      "get_setting dashboard_show_stale_contacts",
      "get_setting reminder_lead_time_hours",
      "plugin:app|version",
    ]);
    expect(screen.getAllByText(DB_PATH)).toHaveLength(2);
    expect(screen.getByLabelText(CUSTOM_PATH)).toHaveValue("/data/lumevrin.db");
    expect(screen.getByLabelText("Nombre de sauvegardes à conserver")).toHaveValue(10);
    expect(screen.getByLabelText("Afficher la carte « Actions en retard »")).not.toBeChecked();
    expect(screen.getByLabelText("Afficher la carte « Contacts sans interaction »")).toBeChecked();
    expect(screen.getByLabelText("Délai de rappel")).toHaveValue(48);
    expect(screen.getByLabelText("Prénom")).toHaveValue("Ada");
    expect(screen.getByLabelText("Nom")).toHaveValue("—");
    expect(screen.getByLabelText("Email")).toHaveValue("ada@example.com");
  });

  it("stops at the first failure, leaving every later value as it was", async () => {
    const { backend } = settingsBackend({ get_custom_db_path: fail("parse db_config: oops") });
    renderAt("/settings", <SettingsPage />);
    expect(await screen.findAllByText(DB_PATH)).toHaveLength(2);
    await act(async () => {});
    expect(backend.commands()).not.toContain("plugin:app|version");
    expect(screen.getByLabelText("Nombre de sauvegardes à conserver")).toHaveValue(10);
    expect(screen.getByLabelText("Afficher la carte « Actions en retard »")).toBeChecked();
    expect(screen.getByLabelText("Délai de rappel")).toHaveValue(24);
    expect(screen.getAllByText("…").length).toBeGreaterThan(0);
  });
});

describe("preferences", () => {
  it("writes a dashboard box as soon as it flips, without a notice", async () => {
    const { settings } = settingsBackend();
    await openPage();
    await userEvent.click(screen.getByLabelText("Afficher la carte « Actions en retard »"));
    expect(settings.dashboard_show_overdue).toBe("true");
    await userEvent.click(screen.getByLabelText("Afficher la carte « Contacts sans interaction »"));
    expect(settings.dashboard_show_stale_contacts).toBe("false");
    expect(notice()).toBeNull();
  });

  it("keeps a flipped box when its write fails", async () => {
    settingsBackend({ set_setting: fail("sqlite: disk I/O error") });
    await openPage();
    const box = screen.getByLabelText("Afficher la carte « Contacts sans interaction »");
    await userEvent.click(box);
    expect(box).not.toBeChecked();
  });

  it("saves the lead time as the reminder reads it and clears the notice after 3.5 s", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    const { settings } = settingsBackend();
    await openPage();
    const field = screen.getByLabelText("Délai de rappel");
    await user.clear(field);
    await user.type(field, "12.7");
    await user.click(saveAfter("Délai de rappel"));
    await vi.waitFor(() => expect(notice()).toBe("Enregistré."));
    expect(settings.reminder_lead_time_hours).toBe("12");
    expect(field).toHaveValue(12);

    await user.clear(field);
    await user.type(field, "0");
    await user.click(saveAfter("Délai de rappel"));
    await vi.waitFor(() => expect(settings.reminder_lead_time_hours).toBe("24"));
    act(() => vi.advanceTimersByTime(3_400));
    expect(notice()).toBe("Enregistré.");
    act(() => vi.advanceTimersByTime(200));
    expect(notice()).toBeNull();
  });

  it("stores a number of backups to keep that the field offers exactly as typed, by the button or by Enter", async () => {
    const { settings } = settingsBackend();
    await openPage();
    const field = screen.getByRole("spinbutton", { name: BACKUP_KEEP });
    await userEvent.clear(field);
    await userEvent.type(field, "2");
    await userEvent.click(saveAfter(BACKUP_KEEP));
    expect(settings.backup_keep).toBe("2");
    expect(notice()).toBe("Enregistré.");
    await userEvent.clear(field);
    await userEvent.type(field, "500{Enter}");
    expect(settings.backup_keep).toBe("500");
  });

  // The field takes any number notation the engine reads as a whole number; the back end reads
  // decimal digits only, and kept 10 for a stored "1e2".
  it.each([
    ["1e2", "100"],
    ["100.0", "100"],
  ])("stores a number of backups to keep typed as '%s' as the whole number %s", async (typed, stored) => {
    const { settings } = settingsBackend();
    await openPage();
    const field = screen.getByRole("spinbutton", { name: BACKUP_KEEP });
    await userEvent.clear(field);
    await userEvent.type(field, typed);
    await userEvent.click(saveAfter(BACKUP_KEEP));
    expect(settings.backup_keep).toBe(stored);
    expect(notice()).toBe("Enregistré.");
  });

  // Once stored as typed and reported saved: 600 then kept 10 backups, not 600.
  it.each(["600", "0", "-3", "2.5", ""])(
    "leaves a number of backups to keep of '%s', which the field does not offer, to the form's check: nothing is saved",
    async (typed) => {
      const { argsOf } = settingsBackend();
      await openPage();
      const field = screen.getByRole<HTMLInputElement>("spinbutton", { name: BACKUP_KEEP });
      await userEvent.clear(field);
      if (typed !== "") await userEvent.type(field, typed);
      await userEvent.click(saveAfter(BACKUP_KEEP));
      await userEvent.type(field, "{Enter}");
      expect(field.validity.valid).toBe(false);
      expect(argsOf("set_setting")).toEqual([]);
      expect(notice()).toBeNull();
    },
  );
});

describe("database location", () => {
  it("puts the chosen folder's database file in the field, then saves it and asks for a restart", async () => {
    let inUse = DB_PATH;
    const { argsOf } = settingsBackend({
      "plugin:dialog|open": () => "/media/disk/crm",
      get_db_path: () => inUse,
      set_custom_db_path: ({ path }) => {
        inUse = path as string;
        return null;
      },
    });
    await openPage();
    await userEvent.click(button("Choisir un dossier…"));
    expect(argsOf("plugin:dialog|open")).toEqual([{ options: { directory: true, multiple: false } }]);
    const field = screen.getByLabelText(CUSTOM_PATH);
    expect(field).toHaveValue("/media/disk/crm/lumevrin.db");

    await userEvent.click(saveAfter(CUSTOM_PATH));
    expect(argsOf("set_custom_db_path")).toEqual([{ path: "/media/disk/crm/lumevrin.db" }]);
    expect(notice()).toBe("Base de données copiée vers le nouvel emplacement. Redémarrez l'application pour appliquer.");
    expect(screen.getByText("⚠ Redémarrez l'application pour appliquer les changements.")).toBeInTheDocument();
    // The program works on the moved file at once, and both cards say so.
    expect(await screen.findAllByText("/media/disk/crm/lumevrin.db")).toHaveLength(2);
    expect(screen.queryByText(DB_PATH)).toBeNull();

    await userEvent.click(button("Choisir un dossier…"));
    expect(screen.getByText(/⚠/)).toBeInTheDocument();
    await userEvent.type(field, "x");
    expect(screen.queryByText(/⚠/)).toBeNull();
  });

  it("sends null for an empty field, and a cancelled dialog changes nothing", async () => {
    const { argsOf } = settingsBackend({
      get_custom_db_path: () => "/data/lumevrin.db",
      "plugin:dialog|open": () => null,
    });
    await openPage();
    const field = screen.getByLabelText(CUSTOM_PATH);
    await userEvent.click(button("Choisir un dossier…"));
    expect(field).toHaveValue("/data/lumevrin.db");
    await userEvent.clear(field);
    await userEvent.click(saveAfter(CUSTOM_PATH));
    expect(argsOf("set_custom_db_path")).toEqual([{ path: null }]);
    expect(notice()).toBe("Enregistré.");
  });

  it("shows no notice and no restart line when the move fails", async () => {
    settingsBackend({ set_custom_db_path: fail("copy database file: No space left on device") });
    await openPage();
    await userEvent.type(screen.getByLabelText(CUSTOM_PATH), "/full/lumevrin.db");
    await userEvent.click(saveAfter(CUSTOM_PATH));
    expect(notice()).toBeNull();
    expect(screen.queryByText(/⚠/)).toBeNull();
  });
});

describe("backups", () => {
  it("lists the backups, and a backup taken while the list shows joins it at the top", async () => {
    settingsBackend();
    await openPage();
    await userEvent.click(button("Voir les sauvegardes"));
    const list = screen.getByRole("list", { name: "Sauvegardes disponibles" });
    expect(within(list).getAllByRole("listitem").map((row) => row.textContent)).toEqual([
      "lumevrin-20261216-090000.db2026-12-16T09:00:00 — 2.0 KBRestaurer",
    ]);

    await userEvent.click(button("Lancer une sauvegarde maintenant"));
    expect(notice()).toBe(
      "Sauvegarde effectuée : /home/me/.config/com.lumevrin.lumevrin/backups/lumevrin-20261216-100000.db",
    );
    expect(within(list).getAllByRole("listitem")[0]).toHaveTextContent("lumevrin-20261216-100000.db");

    await userEvent.click(button("Masquer les sauvegardes"));
    expect(screen.queryByText("Sauvegardes disponibles")).toBeNull();
  });

  it("says so when there is no backup", async () => {
    settingsBackend({ list_backups: () => [] });
    await openPage();
    await userEvent.click(button("Voir les sauvegardes"));
    expect(screen.getByText("Rien à afficher")).toBeInTheDocument();
  });

  it("restores only after the question, then refreshes every cached query", async () => {
    const { argsOf } = settingsBackend();
    const { client } = await openPage();
    await userEvent.click(button("Voir les sauvegardes"));
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false);
    await userEvent.click(button("Restaurer lumevrin-20261216-090000.db"));
    expect(confirm).toHaveBeenCalledWith(
      "Restaurer depuis «lumevrin-20261216-090000.db» ? La base actuelle sera écrasée. Un redémarrage est nécessaire.",
    );
    expect(argsOf("restore_from_backup")).toEqual([]);

    confirm.mockReturnValueOnce(true);
    await userEvent.click(button("Restaurer lumevrin-20261216-090000.db"));
    expect(argsOf("restore_from_backup")).toEqual([{ path: backup("lumevrin-20261216-090000.db").path }]);
    expect(notice()).toBe("Sauvegarde restaurée. Redémarrez l'application pour appliquer.");
    expect(client.getQueryState(["persons"])?.isInvalidated).toBe(true);
  });

  it("refreshes nothing when the restore fails", async () => {
    settingsBackend({ restore_from_backup: fail("backup file not found") });
    const { client } = await openPage();
    await userEvent.click(button("Voir les sauvegardes"));
    vi.spyOn(window, "confirm").mockReturnValue(true);
    await userEvent.click(button("Restaurer lumevrin-20261216-090000.db"));
    expect(notice()).toBeNull();
    expect(client.getQueryState(["persons"])?.isInvalidated).toBe(false);
  });
});

describe("names for assistive technology", () => {
  it.each([
    ["fr", ["Enregistrer Rappels", "Enregistrer Emplacement de la base de données", "Enregistrer Sauvegardes"], "Restaurer", "Voir les sauvegardes"],
    ["en", ["Save Reminders", "Save Database Location", "Save Backups"], "Restore", "Show backups"],
  ])("names each save button after its card and each restore after its file (%s), under their short texts", async (language, saves, restore, showList) => {
    await i18n.changeLanguage(language);
    try {
      settingsBackend();
      await openPage();
      const saveButtons = screen.getAllByRole("button", { name: new RegExp(`^${saves[0].split(" ")[0]} `) });
      expect(saveButtons.map((save) => [save.textContent, save.getAttribute("aria-label")])).toEqual(
        saves.map((name) => [name.split(" ")[0], name]),
      );
      await userEvent.click(button(showList));
      expect(button(`${restore} lumevrin-20261216-090000.db`)).toHaveTextContent(restore);
    } finally {
      await i18n.changeLanguage("fr");
    }
  });
});

describe("imports and exports", () => {
  it("imports a LinkedIn file, lists its five counts and refreshes every cached query", async () => {
    const { argsOf } = settingsBackend({
      "plugin:dialog|open": () => "/home/me/Connections.csv",
      import_linkedin_csv: () => linkedIn,
    });
    const { client } = await openPage();
    await userEvent.click(button("Importer CSV LinkedIn"));
    expect(argsOf("plugin:dialog|open")).toEqual([
      { options: { multiple: false, filters: [{ name: "CSV", extensions: ["csv"] }] } },
    ]);
    expect(argsOf("import_linkedin_csv")).toEqual([{ path: "/home/me/Connections.csv" }]);
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "5 contacts traités",
      "2 créés",
      "1 mis à jour",
      "2 ignorés",
      "3 entreprises créées",
    ]);
    expect(notice()).toBe("Import terminé");
    expect(client.getQueryState(["persons"])?.isInvalidated).toBe(true);
  });

  it("sends no import for a cancelled dialog", async () => {
    const { backend } = settingsBackend({ "plugin:dialog|open": () => null });
    await openPage();
    await userEvent.click(button("Importer CSV LinkedIn"));
    await userEvent.click(button("Importer JSON"));
    expect(backend.commands()).not.toContain("import_linkedin_csv");
    expect(backend.commands()).not.toContain("import_json");
  });

  it("exports to the file chosen in the save dialog", async () => {
    const { argsOf } = settingsBackend({ "plugin:dialog|save": () => "/home/me/dump.json" });
    await openPage();
    await userEvent.click(button("Exporter JSON"));
    expect(argsOf("plugin:dialog|save")).toEqual([
      { options: { defaultPath: "lumevrin-dump.json", filters: [{ name: "JSON", extensions: ["json"] }] } },
    ]);
    expect(argsOf("export_json")).toEqual([{ path: "/home/me/dump.json" }]);
    expect(notice()).toBe("Enregistré.");
  });

  it("imports a JSON file, replacing when asked, then refreshes every cached query", async () => {
    const { argsOf } = settingsBackend({ "plugin:dialog|open": () => "/home/me/dump.json" });
    const { client } = await openPage();
    await userEvent.click(screen.getByLabelText("Remplacer les données existantes"));
    await userEvent.click(button("Importer JSON"));
    expect(argsOf("plugin:dialog|open")).toEqual([
      { options: { multiple: false, filters: [{ name: "JSON", extensions: ["json"] }] } },
    ]);
    expect(argsOf("import_json")).toEqual([{ path: "/home/me/dump.json", replace: true }]);
    expect(notice()).toBe("Import terminé.");
    expect(client.getQueryState(["persons"])?.isInvalidated).toBe(true);
  });

  it("refreshes nothing and shows nothing when the import fails", async () => {
    settingsBackend({
      "plugin:dialog|open": () => "/home/me/dump.json",
      import_json: fail("json: missing field `persons`"),
    });
    const { client } = await openPage();
    await userEvent.click(button("Importer JSON"));
    expect(notice()).toBeNull();
    expect(client.getQueryState(["persons"])?.isInvalidated).toBe(false);
  });
});

describe("about", () => {
  it.each([
    [{ status: "up_to_date" }, "Vous êtes à jour"],
    [{ status: "available", version: "1.3.0", notes: null, pub_date: null }, "La version 1.3.0 est disponible"],
    [{ status: "error", message: "error sending request" }, "Impossible de vérifier les mises à jour : error sending request"],
  ] as [UpdateStatus, string][])("reads the check's outcome %j out from its status line", async (status, text) => {
    let answer: (value: UpdateStatus) => void = () => {};
    const { argsOf } = settingsBackend({ check_for_update: () => new Promise((resolve) => (answer = resolve)) });
    await openPage();
    const about = screen.getByRole("heading", { name: "À propos" }).closest("section")!;
    const check = button("Vérifier les mises à jour");
    await userEvent.click(check);
    // Disabled for assistive technology only, so that the focus stays on it; a second press
    // starts nothing.
    expect(check).toHaveAccessibleName("Vérification…");
    expect(check).toHaveAttribute("aria-disabled", "true");
    await userEvent.click(check);
    expect(argsOf("check_for_update")).toHaveLength(1);
    expect(within(about).getByRole("status")).toBeEmptyDOMElement();
    await act(async () => answer(status));
    expect(within(about).getByRole("status")).toHaveTextContent(text);
    expect(check).toHaveAccessibleName("Vérifier les mises à jour");
    expect(check).toHaveAttribute("aria-disabled", "false");
  });

  it("keeps the previous outcome when a check fails", async () => {
    let calls = 0;
    settingsBackend({
      check_for_update: () => {
        calls += 1;
        if (calls > 1) throw new CommandError("update lock poisoned");
        return { status: "up_to_date" };
      },
    });
    await openPage();
    await userEvent.click(button("Vérifier les mises à jour"));
    await screen.findByText("Vous êtes à jour");
    await userEvent.click(button("Vérifier les mises à jour"));
    await screen.findByRole("button", { name: "Vérifier les mises à jour" });
    expect(screen.getByText("Vous êtes à jour")).toBeInTheDocument();
  });
});
