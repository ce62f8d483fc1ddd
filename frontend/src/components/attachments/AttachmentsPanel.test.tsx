import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import type { Attachment } from "../../api/types";
import { CommandError, installFakeBackend } from "../../test/fakeBackend";
import { queryWrapper, testQueryClient } from "../../test/queryWrapper";
import { attachmentDetails } from "./attachmentDetails";
import { AttachmentsPanel } from "./AttachmentsPanel";

const attachment = (id: string, fileName: string, extra: Partial<Attachment> = {}): Attachment => ({
  id,
  entityType: "action",
  entityId: "a1",
  fileName,
  storedPath: `/data/attachments/${id}`,
  mimeType: "application/pdf",
  sizeBytes: 2048,
  createdAt: "2025-01-01T00:00:00+00:00",
  ...extra,
});

describe("attachmentDetails", () => {
  it.each([
    ["type and size", "application/pdf", 2048, "application/pdf · 2.0 KB"],
    ["size alone", null, 2048, "2.0 KB"],
    ["an empty type", "", 2048, "2.0 KB"],
    ["zero bytes, a size all the same", null, 0, "0 B"],
    ["type alone", "text/plain", null, "text/plain"],
    ["neither", null, null, ""],
  ])("%s", (_case, mimeType, sizeBytes, shown) => {
    expect(attachmentDetails({ mimeType, sizeBytes })).toBe(shown);
  });
});

/** A back end holding one record's attachments; the dialog answers from `dialogAnswers`. */
function backendWith(initial: Attachment[], dialogAnswers: unknown[] = []) {
  let stored = [...initial];
  const gates: { release: () => void }[] = [];
  const gate = () => new Promise<void>((release) => gates.push({ release }));
  const backend = installFakeBackend(async (command, args) => {
    switch (command) {
      case "list_attachments":
        return stored;
      case "plugin:dialog|open":
        return dialogAnswers.shift() ?? null;
      case "add_attachment": {
        await gate();
        if (args.sourcePath === "/unreadable") throw new CommandError("io: cannot read");
        const added = attachment(`n${stored.length}`, String(args.sourcePath).split("/").pop()!);
        stored = [added, ...stored];
        return added;
      }
      case "delete_attachment":
        await gate();
        stored = stored.filter((row) => row.id !== args.id);
        return null;
      default:
        return null;
    }
  });
  const releaseAll = () => gates.splice(0).forEach((g) => g.release());
  return { ...backend, releaseAll };
}

function renderPanel(entityId = "a1") {
  const Wrapper = queryWrapper(testQueryClient());
  return render(
    <Wrapper>
      <AttachmentsPanel entityType="action" entityId={entityId} />
    </Wrapper>,
  );
}

describe("AttachmentsPanel", () => {
  it("lists the files with their details, and a panel without a record runs no query", async () => {
    const backend = backendWith([attachment("x1", "contrat.pdf"), attachment("x2", "vide.txt", { mimeType: null, sizeBytes: 0 })]);
    renderPanel();
    expect(await screen.findByText("contrat.pdf")).toBeInTheDocument();
    expect(screen.getByText("application/pdf · 2.0 KB")).toBeInTheDocument();
    expect(screen.getByText("0 B")).toBeInTheDocument();
    expect(backend.calls[0].args).toEqual({ entityType: "action", entityId: "a1" });

    const empty = installFakeBackend();
    renderPanel("");
    expect(screen.getByText("Aucune pièce jointe")).toBeInTheDocument();
    expect(empty.commands()).toEqual([]);
  });

  it("sends nothing when the dialog is cancelled", async () => {
    const backend = backendWith([]);
    renderPanel();
    await screen.findByText("Aucune pièce jointe");
    await userEvent.click(screen.getByRole("button", { name: "Ajouter un fichier" }));
    await waitFor(() => expect(backend.commands()).toContain("plugin:dialog|open"));
    const open = backend.calls.find((call) => call.command === "plugin:dialog|open")!;
    expect(open.args).toEqual({ options: { multiple: false, directory: false } });
    expect(backend.commands()).not.toContain("add_attachment");
  });

  it("disables adding while a file is added, then shows it at the top", async () => {
    const backend = backendWith([attachment("x1", "ancien.pdf")], ["/home/me/nouveau.pdf"]);
    renderPanel();
    await screen.findByText("ancien.pdf");
    const add = screen.getByRole("button", { name: "Ajouter un fichier" });
    await userEvent.click(add);
    await waitFor(() => expect(add).toBeDisabled());
    expect(backend.calls.find((call) => call.command === "add_attachment")!.args).toEqual({
      entityType: "action",
      entityId: "a1",
      sourcePath: "/home/me/nouveau.pdf",
    });
    backend.releaseAll();
    await screen.findByText("nouveau.pdf");
    expect(screen.getAllByRole("listitem")[0]).toHaveTextContent("nouveau.pdf");
    expect(add).toBeEnabled();
  });

  it("gives the add button back after a failed add and keeps the list", async () => {
    const backend = backendWith([attachment("x1", "ancien.pdf")], ["/unreadable"]);
    renderPanel();
    await screen.findByText("ancien.pdf");
    const add = screen.getByRole("button", { name: "Ajouter un fichier" });
    await userEvent.click(add);
    await waitFor(() => expect(add).toBeDisabled());
    backend.releaseAll();
    await waitFor(() => expect(add).toBeEnabled());
    expect(screen.getAllByRole("listitem")).toHaveLength(1);
  });

  it("opens through the back end and deletes at once, every delete disabled meanwhile", async () => {
    const backend = backendWith([attachment("x1", "un.pdf"), attachment("x2", "deux.pdf")]);
    renderPanel();
    const row = (await screen.findByText("un.pdf")).closest("li")!;
    await userEvent.click(within(row).getByRole("button", { name: "Ouvrir un.pdf" }));
    await waitFor(() => expect(backend.calls.at(-1)).toMatchObject({ command: "open_attachment", args: { id: "x1" } }));

    await userEvent.click(within(row).getByRole("button", { name: "Supprimer un.pdf" }));
    await waitFor(() =>
      screen.getAllByRole("button", { name: /^Supprimer / }).forEach((button) => expect(button).toBeDisabled()),
    );
    expect(screen.queryByRole("dialog")).toBeNull();
    backend.releaseAll();
    await waitFor(() => expect(screen.queryByText("un.pdf")).toBeNull());
    expect(screen.getByRole("button", { name: "Supprimer deux.pdf" })).toBeEnabled();
  });
});
