import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { dispatchCloseModal } from "../lib/events";
import { ConfirmDialog } from "./ConfirmDialog";
import { Modal } from "./Modal";
import type { MultiSelectOption } from "./MultiSelect";
import { Picker } from "../test/multiSelect";

describe("Modal", () => {
  it("renders nothing while closed", () => {
    render(<Modal open={false} title="Titre" onClose={() => {}} />);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("asks to close on Escape's event, on the overlay and on the X, not on a click inside", async () => {
    const onClose = vi.fn();
    render(
      <Modal open title="Titre" onClose={onClose}>
        <p>Corps</p>
      </Modal>,
    );
    const dialog = screen.getByRole("dialog", { name: "Titre" });
    await userEvent.click(screen.getByText("Corps"));
    expect(onClose).not.toHaveBeenCalled();
    dispatchCloseModal();
    // The dialog element is the dark overlay around the panel.
    await userEvent.click(dialog);
    await userEvent.click(screen.getByRole("button", { name: "Fermer" }));
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it("ignores every dismissal when not dismissable", async () => {
    const onClose = vi.fn();
    render(<Modal open dismissable={false} title="Titre" onClose={onClose} footer={<span>pied</span>} />);
    expect(screen.queryByRole("button", { name: "Fermer" })).toBeNull();
    dispatchCloseModal();
    await userEvent.click(screen.getByRole("dialog"));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByText("pied")).toBeInTheDocument();
  });

  it("closes every open dialog on one close event, and stops listening once closed", () => {
    const first = vi.fn();
    const second = vi.fn();
    const { rerender } = render(
      <>
        <Modal open title="A" onClose={first} />
        <Modal open title="B" onClose={second} />
      </>,
    );
    dispatchCloseModal();
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
    rerender(
      <>
        <Modal open={false} title="A" onClose={first} />
        <Modal open={false} title="B" onClose={second} />
      </>,
    );
    dispatchCloseModal();
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
  });
});

function Opener({ confirm = false }: { confirm?: boolean }) {
  const [open, setOpen] = useState(false);
  const close = () => setOpen(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Ouvrir
      </button>
      {confirm ? (
        <ConfirmDialog open={open} onCancel={close} onConfirm={close} />
      ) : (
        <Modal open={open} title="Fiche" onClose={close}>
          <label>
            Nom
            <input />
          </label>
        </Modal>
      )}
    </>
  );
}

describe("dialog focus", () => {
  it.each([
    ["a form focuses its first field", false, { name: "Nom", role: "textbox" }],
    ["a confirmation focuses its confirm button", true, { name: "Confirmer", role: "button" }],
  ] as const)("%s, and the opener gets the focus back on closing", async (_, confirm, focused) => {
    render(<Opener confirm={confirm} />);
    const opener = screen.getByRole("button", { name: "Ouvrir" });
    await userEvent.click(opener);
    expect(screen.getByRole(focused.role, { name: focused.name })).toHaveFocus();
    dispatchCloseModal();
    expect(await screen.findByRole("button", { name: "Ouvrir" })).toHaveFocus();
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("ConfirmDialog", () => {
  it("shows the default title and message, which describe it, and cancels or confirms", async () => {
    const onCancel = vi.fn();
    const onConfirm = vi.fn();
    render(<ConfirmDialog open danger onCancel={onCancel} onConfirm={onConfirm} />);
    expect(
      screen.getByRole("dialog", { name: "Confirmer", description: "Supprimer cet élément ? Cette action est irréversible." }),
    ).toBeInTheDocument();
    const confirm = screen.getByRole("button", { name: "Confirmer" });
    expect(confirm).toHaveClass("btn-danger");
    await userEvent.click(confirm);
    await userEvent.click(screen.getByRole("button", { name: "Annuler" }));
    dispatchCloseModal();
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).toHaveBeenCalledTimes(2);
    // Confirming leaves the dialog to its owner.
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });

  it("uses the primary style without danger, and is described by its own message", () => {
    render(<ConfirmDialog open title="Sûr ?" message="Vraiment" onCancel={() => {}} onConfirm={() => {}} />);
    expect(screen.getByRole("button", { name: "Confirmer" })).toHaveClass("btn-primary");
    expect(screen.getByRole("dialog", { name: "Sûr ?", description: "Vraiment" })).toBeInTheDocument();
  });
});

const people: MultiSelectOption[] = [
  { id: "1", label: "Marc" },
  { id: "2", label: "Amandine" },
  { id: "3", label: "Luc" },
];

describe("MultiSelect", () => {
  it("filters labels by the text, case aside, and shows the empty mark when nothing matches", async () => {
    render(<Picker options={people} onChange={() => {}} />);
    const filter = screen.getByPlaceholderText("Filtrer");
    await userEvent.type(filter, "MA");
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual(["Marc", "Amandine"]);
    await userEvent.type(filter, "zz");
    expect(screen.queryAllByRole("option")).toHaveLength(0);
    expect(screen.getByText("—")).toBeInTheDocument();
  });

  it("keeps the order of choosing and removes an unchosen id in place", async () => {
    const onChange = vi.fn();
    render(<Picker options={people} onChange={onChange} />);
    const option = (name: string) => screen.getByRole("option", { name });
    await userEvent.click(option("Luc"));
    await userEvent.click(option("Amandine"));
    await userEvent.click(option("Marc"));
    expect(onChange).toHaveBeenLastCalledWith(["3", "2", "1"]);
    fireEvent.click(option("Amandine"));
    expect(onChange).toHaveBeenLastCalledWith(["3", "1"]);
    expect(option("Luc")).toHaveAttribute("aria-selected", "true");
  });
});
