import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { MultiSelect, type MultiSelectOption } from "./MultiSelect";

// As many persons as a large network holds: far more rows than the list box shows.
const COUNT = 10_000;
const everyone: MultiSelectOption[] = Array.from({ length: COUNT }, (_, index) => ({
  id: `p${index}`,
  label: `Personne ${index}`,
}));

function Picker({ onChange }: { onChange: (ids: string[]) => void }) {
  const [value, setValue] = useState<string[]>([]);
  return (
    <MultiSelect
      options={everyone}
      value={value}
      placeholder="Filtrer"
      onChange={(ids) => {
        onChange(ids);
        setValue(ids);
      }}
    />
  );
}

const activeLabel = () => {
  const id = screen.getByRole("listbox").getAttribute("aria-activedescendant");
  return id ? document.getElementById(id)?.textContent : undefined;
};

describe("MultiSelect over a long list", () => {
  it("draws only a window of the rows, is one Tab stop, and the keyboard reaches the last row and ticks it", async () => {
    const onChange = vi.fn();
    render(
      <>
        <Picker onChange={onChange} />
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
    render(<Picker onChange={onChange} />);
    await userEvent.click(screen.getByRole("option", { name: "Personne 3" }));
    await userEvent.click(screen.getByRole("option", { name: "Personne 1" }));
    const chips = screen.getAllByRole("button", { pressed: true });
    expect(chips.map((chip) => chip.textContent)).toEqual(["Personne 3", "Personne 1"]);
    await userEvent.click(chips[0]);
    expect(onChange).toHaveBeenLastCalledWith(["p1"]);
    expect(screen.getByRole("option", { name: "Personne 3" })).toHaveAttribute("aria-selected", "false");
  });

  it("moves from the filter box through the matches with the arrows; Enter ticks and never sends the form", async () => {
    const onChange = vi.fn();
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Picker onChange={onChange} />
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
    render(<Picker onChange={() => {}} />);
    await userEvent.click(screen.getByRole("option", { name: "Personne 0" }));
    await userEvent.type(screen.getByPlaceholderText("Filtrer"), "NE 999");
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual([
      "Personne 999",
      ...Array.from({ length: 10 }, (_, digit) => `Personne 999${digit}`),
    ]);
    await userEvent.clear(screen.getByPlaceholderText("Filtrer"));
    expect(screen.getByRole("option", { name: "Personne 0" })).toHaveAttribute("aria-selected", "true");
  });
});
