import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { DownloadEvent, UpdateStatus } from "../api/types";
import { i18n } from "../i18n";
import { CommandError, installFakeBackend } from "../test/fakeBackend";
import { UpdaterBanner } from "./UpdaterBanner";

const available: UpdateStatus = { status: "available", version: "1.3.0", notes: null, pub_date: null };
const LOG_PATH = "/home/me/.local/share/com.lumevrin.lumevrin/logs/updater.log";

/**
 * A back end whose install stays pending until the test settles it, with the
 * events the test sends on its channel in between.
 */
function installBackend({ checkAnswer = available as UpdateStatus, logPath = LOG_PATH as string | null } = {}) {
  let channelId = 0;
  let settle: (outcome: { error?: string }) => void = () => {};
  const backend = installFakeBackend((command, args) => {
    if (command === "install_update") {
      channelId = Number(String(args.onEvent).split(":")[1]);
      return new Promise((resolve, reject) => {
        settle = ({ error }) => (error === undefined ? resolve(null) : reject(new CommandError(error)));
      });
    }
    if (command === "check_for_update") return checkAnswer;
    if (command === "get_updater_log_path") {
      if (logPath === null) throw new CommandError("no log directory available");
      return logPath;
    }
    return null;
  });
  return {
    backend,
    send: (...events: DownloadEvent[]) =>
      act(() => {
        for (const event of events) window.__LUMEVRIN_IPC__!.dispatch(channelId, event);
      }),
    fail: (error: string) => act(async () => settle({ error })),
  };
}

const dismissButton = () => screen.getByRole("button", { name: "Dismiss" });
// The one before the dismiss, whatever it says.
const actionButton = () => {
  const buttons = screen.getAllByRole("button");
  return buttons[buttons.indexOf(dismissButton()) - 1];
};
const line = () => screen.getByRole("status").textContent;

afterEach(async () => {
  await i18n.changeLanguage("fr");
});

describe("UpdaterBanner", () => {
  it.each([
    [{ status: "up_to_date" } as UpdateStatus],
    [{ status: "error", message: "offline" } as UpdateStatus],
  ])("shows nothing for %j", (status) => {
    installBackend();
    const { container } = render(<UpdaterBanner status={status} />);
    expect(container).toBeEmptyDOMElement();
  });

  it("offers the update, then follows the download in percent and the installer's start", async () => {
    const { backend, send } = installBackend();
    render(<UpdaterBanner status={available} />);
    expect(line()).toBe("La version 1.3.0 est disponible");

    await userEvent.click(screen.getByRole("button", { name: "Mettre à jour" }));
    expect(backend.commands()).toEqual(["install_update"]);
    expect(actionButton()).toHaveAttribute("aria-disabled", "true");
    expect(dismissButton()).toHaveAttribute("aria-disabled", "true");

    send({ event: "started", data: { contentLength: 1000 } }, { event: "progress", data: { chunkLength: 994 } });
    expect(line()).toBe("Téléchargement de la mise à jour… 99 %");
    send({ event: "progress", data: { chunkLength: 1 } });
    expect(line()).toBe("Téléchargement de la mise à jour… 100 %");
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "100");

    send({ event: "finished" });
    expect(line()).toBe("Téléchargement de la mise à jour… 100 %");
    send({ event: "installing" });
    expect(line()).toBe("Installation de la mise à jour…");
    expect(actionButton()).toHaveAttribute("aria-disabled", "true");
  });

  it("writes the percent without a space in English", async () => {
    await i18n.changeLanguage("en");
    const { send } = installBackend();
    render(<UpdaterBanner status={available} />);
    await userEvent.click(screen.getByRole("button", { name: "Update now" }));
    send({ event: "started", data: { contentLength: 200 } }, { event: "progress", data: { chunkLength: 90 } });
    expect(line()).toBe("Downloading update… 45%");
  });

  it("counts megabytes without a bar when no length was announced", async () => {
    const { send } = installBackend();
    render(<UpdaterBanner status={available} />);
    await userEvent.click(screen.getByRole("button", { name: "Mettre à jour" }));
    expect(line()).toBe("Téléchargement de la mise à jour… 0.0 Mo");
    send({ event: "started", data: { contentLength: 0 } }, { event: "progress", data: { chunkLength: 1_572_864 } });
    expect(line()).toBe("Téléchargement de la mise à jour… 1.5 Mo");
    expect(screen.queryByRole("progressbar")).toBeNull();
  });

  it("shows a failure with the log path, and a retry checks first", async () => {
    const { backend, send, fail } = installBackend();
    render(<UpdaterBanner status={available} />);
    await userEvent.click(screen.getByRole("button", { name: "Mettre à jour" }));
    send({ event: "started", data: { contentLength: 10 } }, { event: "finished" });
    await fail("updater: signature verification failed");

    expect(line()).toBe("Échec de la mise à jour : updater: signature verification failed");
    expect(screen.getByText(`Détails enregistrés dans ${LOG_PATH}`)).toBeInTheDocument();
    expect(dismissButton()).toHaveAttribute("aria-disabled", "false");

    await userEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    expect(backend.commands()).toEqual(["install_update", "get_updater_log_path", "check_for_update", "install_update"]);
    expect(line()).toBe("Téléchargement de la mise à jour… 0.0 Mo");
  });

  it.each([
    ["finds nothing newer", { status: "up_to_date" }, "Échec de la mise à jour : Vous êtes à jour"],
    ["fails", { status: "error", message: "feed unreachable" }, "Échec de la mise à jour : feed unreachable"],
  ] as [string, UpdateStatus, string][])("ends a retry whose check %s in a failure", async (_case, checkAnswer, text) => {
    const { backend, fail } = installBackend({ checkAnswer, logPath: null });
    render(<UpdaterBanner status={available} />);
    await userEvent.click(screen.getByRole("button", { name: "Mettre à jour" }));
    await fail("updater: boom");
    expect(screen.queryByText(/Détails enregistrés/)).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(backend.commands().filter((command) => command === "install_update")).toHaveLength(1);
  });

  it("stays away once dismissed, also when the status comes back", async () => {
    installBackend();
    const { container, rerender } = render(<UpdaterBanner status={available} />);
    await userEvent.click(dismissButton());
    expect(container).toBeEmptyDOMElement();
    rerender(<UpdaterBanner status={{ status: "up_to_date" }} />);
    rerender(<UpdaterBanner status={available} />);
    expect(container).toBeEmptyDOMElement();
  });

  // A disabled button drops the focus to the document, and the card going does the same.
  describe("by keys", () => {
    // The banner as the shell draws it: after the page area and a control of the page.
    const renderInPage = () =>
      render(
        <>
          <main tabIndex={0} aria-label="Page">
            <button type="button">Enregistrer</button>
          </main>
          <UpdaterBanner status={available} />
        </>,
      );

    it("keeps the focus on the action button while the download runs and on Retry after a failure", async () => {
      const { fail } = installBackend();
      renderInPage();
      actionButton().focus();
      await userEvent.keyboard("{Enter}");
      expect(actionButton()).toHaveFocus();
      expect(actionButton()).toBeEnabled();
      expect(actionButton()).toHaveAccessibleName("Mettre à jour");
      expect(actionButton()).toHaveAttribute("aria-disabled", "true");
      expect(dismissButton()).toBeEnabled();

      // Pressed again while busy, it starts nothing.
      await userEvent.keyboard("{Enter}");
      await fail("updater: boom");
      expect(screen.getByRole("button", { name: "Réessayer" })).toHaveFocus();
    });

    it.each([
      ["where it came from", () => screen.getByRole("button", { name: "Enregistrer" }).focus(), "Enregistrer"],
      ["the page area when nothing had it", () => (document.activeElement as HTMLElement | null)?.blur(), "Page"],
    ])("gives the focus back to %s after the dismiss", async (_case, before, expected) => {
      installBackend();
      renderInPage();
      before();
      dismissButton().focus();
      await userEvent.keyboard("{Enter}");
      expect(screen.queryByRole("button", { name: "Dismiss" })).toBeNull();
      expect(document.activeElement).toHaveAccessibleName(expected);
    });

    it("gives the focus to the page area when the control it came from has gone", async () => {
      installBackend();
      const { rerender } = renderInPage();
      screen.getByRole("button", { name: "Enregistrer" }).focus();
      await userEvent.tab();
      await userEvent.tab();
      expect(dismissButton()).toHaveFocus();
      rerender(
        <>
          <main tabIndex={0} aria-label="Page" />
          <UpdaterBanner status={available} />
        </>,
      );
      await userEvent.keyboard("{Enter}");
      expect(screen.getByRole("main")).toHaveFocus();
    });
  });

  it("keeps the card's height in the page's style while it shows, for the pages to keep room below", async () => {
    installBackend();
    const height = vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue(new DOMRect(16, 500, 448, 96));
    try {
      render(<UpdaterBanner status={available} />);
      const variable = () => document.documentElement.style.getPropertyValue("--updater-banner-height");
      expect(variable()).toBe("96px");
      await userEvent.click(dismissButton());
      expect(variable()).toBe("");
    } finally {
      height.mockRestore();
    }
  });
});
