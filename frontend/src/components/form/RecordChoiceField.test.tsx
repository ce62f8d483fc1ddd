import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import type { MultiSelectOption } from "../MultiSelect";
import { RecordChoiceField } from "./RecordChoiceField";

const COUNT = 10_000;
const everyone: MultiSelectOption[] = Array.from({ length: COUNT }, (_, index) => ({
  id: `p${index}`,
  label: `Personne ${index}`,
}));

function Choice({ initial, onChange }: { initial: string | null; onChange: (id: string | null) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <RecordChoiceField
      label="Manager direct"
      options={everyone}
      value={value}
      searchPlaceholder="Rechercher"
      onChange={(id) => {
        onChange(id);
        setValue(id);
      }}
    />
  );
}

describe("RecordChoiceField over every person", () => {
  it("reaches the last person by keyboard, picks it, and “—” gives null back", async () => {
    const onChange = vi.fn();
    render(<Choice initial="gone" onChange={onChange} />);
    const button = screen.getByLabelText("Manager direct");
    // An id that matches no record shows as none.
    expect(button).toHaveTextContent("—");

    await userEvent.click(button);
    expect(screen.getByPlaceholderText("Rechercher")).toHaveFocus();
    expect(screen.getAllByRole("option").length).toBeLessThan(50);
    await userEvent.tab();
    await userEvent.keyboard("{End} ");
    expect(onChange).toHaveBeenLastCalledWith(`p${COUNT - 1}`);
    expect(screen.queryByRole("option")).toBeNull();
    expect(button).toHaveTextContent(`Personne ${COUNT - 1}`);

    await userEvent.click(button);
    await userEvent.click(screen.getByRole("option", { name: "—" }));
    expect(onChange).toHaveBeenLastCalledWith(null);
  });

  it("closes its list on Escape without the dialog around it hearing the key", async () => {
    const heard = vi.fn();
    document.addEventListener("keydown", heard);
    render(<Choice initial={null} onChange={() => {}} />);
    await userEvent.click(screen.getByLabelText("Manager direct"));
    await userEvent.type(screen.getByPlaceholderText("Rechercher"), "9999");
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual(["Personne 9999"]);
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("option")).toBeNull();
    expect(screen.getByLabelText("Manager direct")).toHaveFocus();
    expect(heard.mock.calls.some(([event]) => (event as KeyboardEvent).key === "Escape")).toBe(false);
    document.removeEventListener("keydown", heard);
  });

  it("picks the first match on Enter in the filter box, without sending the form", async () => {
    const onChange = vi.fn();
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Choice initial={null} onChange={onChange} />
      </form>,
    );
    await userEvent.click(screen.getByLabelText("Manager direct"));
    await userEvent.keyboard("{Enter}");
    await userEvent.type(screen.getByPlaceholderText("Rechercher"), "ne 42{Enter}");
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange).toHaveBeenLastCalledWith("p42");
    expect(onSubmit).not.toHaveBeenCalled();
  });

  // Inside a form, Enter would send it: the record is chosen and the form stays unsent.
  it("picks with the arrows and Enter from the filter box or the list, and never sends the form", async () => {
    const onChange = vi.fn();
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Choice initial={null} onChange={onChange} />
      </form>,
    );
    const button = screen.getByLabelText("Manager direct");
    await userEvent.click(button);
    await userEvent.keyboard("{ArrowDown}{ArrowDown}{ArrowDown}{Enter}");
    expect(onChange).toHaveBeenLastCalledWith("p1");
    expect(button).toHaveFocus();

    await userEvent.keyboard("{Enter}");
    await userEvent.tab();
    expect(screen.getByRole("listbox")).toHaveFocus();
    await userEvent.keyboard("{ArrowDown}{ArrowDown}{Enter}");
    expect(onChange).toHaveBeenLastCalledWith("p3");
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it("names its button by the label and the chosen record, and its open list and filter box by the label", async () => {
    render(<Choice initial="p7" onChange={() => {}} />);
    const button = screen.getByRole("button", { name: "Manager direct Personne 7" });
    expect(button).toHaveAttribute("aria-haspopup", "listbox");
    expect(button).toHaveAttribute("aria-expanded", "false");
    await userEvent.click(button);
    expect(button).toHaveAttribute("aria-expanded", "true");
    const list = screen.getByRole("listbox", { name: "Manager direct" });
    expect(button).toHaveAttribute("aria-controls", list.id);
    expect(screen.getByRole("combobox", { name: "Manager direct" })).toHaveFocus();
    // "—" comes first: the records follow it, each with its place among them all.
    const option = screen.getByRole("option", { name: "Personne 7" });
    expect([option.getAttribute("aria-posinset"), option.getAttribute("aria-setsize")]).toEqual(["9", String(COUNT + 1)]);
    await userEvent.keyboard("{Escape}");
    expect(screen.getByRole("button", { name: "Manager direct Personne 7" })).toHaveFocus();
  });
});
