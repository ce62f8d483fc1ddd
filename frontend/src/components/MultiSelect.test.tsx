import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { Picker } from "../test/multiSelect";
import type { MultiSelectOption } from "./MultiSelect";

// As many persons as a large network holds: far more rows than the list box shows.
const COUNT = 10_000;
const everyone: MultiSelectOption[] = Array.from({ length: COUNT }, (_, index) => ({
  id: `p${index}`,
  label: `Personne ${index}`,
}));

const activeLabel = () => {
  const id = screen.getByRole("listbox").getAttribute("aria-activedescendant");
  return id ? document.getElementById(id)?.textContent : undefined;
};

describe("MultiSelect over a long list", () => {
  it("draws only a window of the rows, is one Tab stop, and the keyboard reaches the last row and ticks it", async () => {
    const onChange = vi.fn();
    render(
      <>
        <Picker options={everyone} onChange={onChange} />
        <button type="button">after</button>
      </>,
    );
    expect(screen.getAllByRole("option").length).toBeLessThan(50);

    await userEvent.click(screen.getByPlaceholderText("Filtrer"));
    await userEvent.tab();
    expect(screen.getByRole("listbox")).toHaveFocus();
    expect(activeLabel()).toBe("Personne 0");
    await userEvent.keyboard(" ");
    expect(onChange).toHaveBeenLastCalledWith(["p0"]);
    for (let step = 1; step <= 30; step += 1) await userEvent.keyboard("{ArrowDown}");
    expect(activeLabel()).toBe("Personne 30");
    await userEvent.keyboard("{ArrowUp}{PageDown}");
    expect(activeLabel()).toBe("Personne 34");

    await userEvent.keyboard("{End}");
    expect(activeLabel()).toBe(`Personne ${COUNT - 1}`);
    await userEvent.keyboard(" ");
    expect(onChange).toHaveBeenLastCalledWith(["p0", `p${COUNT - 1}`]);
    expect(screen.getAllByRole("option").length).toBeLessThan(50);
    await userEvent.keyboard("{Home}");
    expect(activeLabel()).toBe("Personne 0");

    // The whole list is one stop: Tab leaves it for what follows.
    await userEvent.tab();
    expect(screen.getByRole("button", { name: "after" })).toHaveFocus();
  });

  it("shows the chosen rows as chips above the list; a press removes one", async () => {
    const onChange = vi.fn();
    render(<Picker options={everyone} onChange={onChange} />);
    await userEvent.click(screen.getByRole("option", { name: "Personne 3" }));
    await userEvent.click(screen.getByRole("option", { name: "Personne 1" }));
    const chips = screen.getAllByRole("button", { name: /^Retirer / });
    expect(chips.map((chip) => chip.textContent)).toEqual(["Personne 3", "Personne 1"]);
    // A plain button that says what it does, not a pressed toggle.
    expect(chips[0]).toHaveAccessibleName("Retirer Personne 3");
    expect(chips[0]).not.toHaveAttribute("aria-pressed");
    await userEvent.click(chips[0]);
    expect(onChange).toHaveBeenLastCalledWith(["p1"]);
    expect(screen.getByRole("option", { name: "Personne 3" })).toHaveAttribute("aria-selected", "false");
  });

  it("moves from the filter box through the matches with the arrows; Enter ticks and never sends the form", async () => {
    const onChange = vi.fn();
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Picker options={everyone} onChange={onChange} />
      </form>,
    );
    const filter = screen.getByPlaceholderText("Filtrer");
    await userEvent.type(filter, "ne 12");
    expect(activeLabel()).toBe("Personne 12");
    await userEvent.keyboard("{ArrowDown}{ArrowDown}{Enter}");
    expect(onChange).toHaveBeenLastCalledWith(["p121"]);
    expect(filter).toHaveFocus();
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it("filters the whole list, not only the rows on screen, and keeps the ticks", async () => {
    render(<Picker options={everyone} onChange={() => {}} />);
    await userEvent.click(screen.getByRole("option", { name: "Personne 0" }));
    await userEvent.type(screen.getByPlaceholderText("Filtrer"), "NE 999");
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual([
      "Personne 999",
      ...Array.from({ length: 10 }, (_, digit) => `Personne 999${digit}`),
    ]);
    await userEvent.clear(screen.getByPlaceholderText("Filtrer"));
    expect(screen.getByRole("option", { name: "Personne 0" })).toHaveAttribute("aria-selected", "true");
  });

  it("gives the focus to the next chip after one is removed by key, else the one before, else the filter box", async () => {
    const onChange = vi.fn();
    render(<Picker options={everyone} onChange={onChange} initial={["p1", "p2", "p3"]} />);
    const chip = (name: string) => screen.getByRole("button", { name: `Retirer ${name}` });
    // Each step: the chip focused, the key pressed on it, the chip that has the focus after.
    const steps: [string, string, string | null][] = [
      ["Personne 2", "{Enter}", "Personne 3"],
      ["Personne 3", " ", "Personne 1"],
      ["Personne 1", "{Enter}", null],
    ];
    for (const [removed, key, next] of steps) {
      chip(removed).focus();
      await userEvent.keyboard(key);
      expect(screen.queryByRole("button", { name: `Retirer ${removed}` })).toBeNull();
      expect(next === null ? screen.getByRole("combobox") : chip(next)).toHaveFocus();
    }
    expect(onChange).toHaveBeenLastCalledWith([]);
  });

  it("names the filter box and the list by the field's heading, and each option tells its place in the whole list", async () => {
    render(<Picker options={everyone} onChange={() => {}} />);
    const filter = screen.getByRole("combobox", { name: "Destinataires" });
    const list = screen.getByRole("listbox", { name: "Destinataires" });
    expect(filter).toHaveAttribute("aria-controls", list.id);
    const place = (name: string) => {
      const option = screen.getByRole("option", { name });
      return [option.getAttribute("aria-posinset"), option.getAttribute("aria-setsize")];
    };
    expect(place("Personne 2")).toEqual(["3", String(COUNT)]);
    await userEvent.click(filter);
    await userEvent.keyboard("{End}");
    await userEvent.tab();
    await userEvent.keyboard("{End}");
    expect(place(`Personne ${COUNT - 1}`)).toEqual([String(COUNT), String(COUNT)]);
    await userEvent.type(filter, "ne 999");
    expect(place("Personne 9995")).toEqual(["7", "11"]);
  });
});
