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

const focusedLabel = () => (document.activeElement as HTMLInputElement).parentElement?.textContent;

describe("MultiSelect over a long list", () => {
  it("draws only a window of the rows, and the keyboard reaches the last one and ticks it", async () => {
    const onChange = vi.fn();
    render(<Picker onChange={onChange} />);
    expect(screen.getAllByRole("checkbox").length).toBeLessThan(50);

    await userEvent.click(screen.getByLabelText("Personne 0"));
    for (let step = 1; step <= 30; step += 1) await userEvent.tab();
    expect(focusedLabel()).toBe("Personne 30");
    await userEvent.tab({ shift: true });
    expect(focusedLabel()).toBe("Personne 29");

    await userEvent.keyboard("{End}");
    expect(focusedLabel()).toBe(`Personne ${COUNT - 1}`);
    await userEvent.keyboard(" ");
    expect(onChange).toHaveBeenLastCalledWith(["p0", `p${COUNT - 1}`]);
    expect(screen.getAllByRole("checkbox").length).toBeLessThan(50);

    // From the last row, Tab leaves the list as it would any last box.
    await userEvent.tab();
    expect(document.activeElement).toBe(document.body);
  });

  it("filters the whole list, not only the rows on screen, and keeps the ticks", async () => {
    render(<Picker onChange={() => {}} />);
    await userEvent.click(screen.getByLabelText("Personne 0"));
    await userEvent.type(screen.getByPlaceholderText("Filtrer"), "NE 999");
    expect(screen.getAllByRole("checkbox").map((box) => box.parentElement?.textContent)).toEqual([
      "Personne 999",
      ...Array.from({ length: 10 }, (_, digit) => `Personne 999${digit}`),
    ]);
    await userEvent.clear(screen.getByPlaceholderText("Filtrer"));
    expect(screen.getByLabelText("Personne 0")).toBeChecked();
  });
});
