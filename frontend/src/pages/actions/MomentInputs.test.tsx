import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import { MomentInputs } from "./MomentInputs";

// The suite runs one hour ahead of UTC. A step is what the engine gives the date or time input
// after a key: a date typed segment by segment passes through years such as 0002, and a date
// not yet whole reads "".
type Step = ["date" | "time", string];

function Form({ initial, required }: { initial: string | null; required: boolean }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <MomentInputs label="Quand" value={value} required={required} onChange={setValue} />
      <output>{String(value)}</output>
    </>
  );
}

const inputs = () => {
  const [date, time] = screen.getAllByLabelText("Quand", { exact: false }) as HTMLInputElement[];
  return { date, time };
};

describe("a moment typed key by key", () => {
  it.each<[string, string | null, boolean, Step[], { date: string; time: string; stored: string }]>([
    [
      "a year typed over a stored date changes the year only",
      "2024-03-15T09:30:00.000Z", true,
      [["date", "0002-03-15"], ["date", "0020-03-15"], ["date", "0202-03-15"], ["date", "2028-03-15"]],
      { date: "2028-03-15", time: "10:30", stored: "2028-03-15T09:30:00.000Z" },
    ],
    [
      "a day typed over a stored date changes the day only",
      "2024-03-15T09:30:00.000Z", true,
      [["date", "2024-03-01"], ["date", "2024-03-05"]],
      { date: "2024-03-05", time: "10:30", stored: "2024-03-05T09:30:00.000Z" },
    ],
    [
      "a first date typed month, day, year starts at 00:00",
      null, false,
      [["date", ""], ["date", ""], ["date", "0002-12-17"], ["date", "0020-12-17"], ["date", "0202-12-17"], ["date", "2027-12-17"]],
      { date: "2027-12-17", time: "00:00", stored: "2027-12-16T23:00:00.000Z" },
    ],
    [
      "a date left unfinished and then finished keeps the stored time",
      "2024-03-15T09:30:00.000Z", false,
      [["date", ""], ["date", "2024-04-15"]],
      { date: "2024-04-15", time: "10:30", stored: "2024-04-15T09:30:00.000Z" },
    ],
    [
      "a time typed hour then minutes",
      "2024-03-15T09:30:00.000Z", true,
      [["time", "11:30"], ["time", ""], ["time", "11:45"]],
      { date: "2024-03-15", time: "11:45", stored: "2024-03-15T10:45:00.000Z" },
    ],
    [
      "an emptied required date is shown empty and keeps the stored moment",
      "2024-03-15T09:30:00.000Z", true,
      [["date", ""]],
      { date: "", time: "", stored: "2024-03-15T09:30:00.000Z" },
    ],
    [
      "an emptied optional date clears the moment",
      "2024-03-15T09:30:00.000Z", false,
      [["date", ""]],
      { date: "", time: "", stored: "null" },
    ],
  ])("%s", (_case, initial, required, steps, expected) => {
    render(<Form initial={initial} required={required} />);
    for (const [part, typed] of steps) {
      fireEvent.change(inputs()[part], { target: { value: typed } });
      // What the input holds after each key stays as the engine left it.
      expect(inputs()[part].value).toBe(typed);
    }
    expect(inputs().date.value).toBe(expected.date);
    expect(inputs().time.value).toBe(expected.time);
    expect(screen.getByRole("status")).toHaveTextContent(expected.stored);
  });

  it("asks for an emptied required date, and ends the time's wait for a date", () => {
    render(<Form initial="2024-03-15T09:30:00.000Z" required />);
    fireEvent.change(inputs().date, { target: { value: "" } });
    expect(inputs().date.validity.valueMissing).toBe(true);
    expect(inputs().time).toBeDisabled();
  });

  it("shows a moment changed from outside", () => {
    const { rerender } = render(<MomentInputs label="Quand" value="2024-03-15T09:30:00.000Z" onChange={() => {}} />);
    fireEvent.change(inputs().date, { target: { value: "" } });
    rerender(<MomentInputs label="Quand" value="2025-01-02T08:00:00.000Z" onChange={() => {}} />);
    expect(inputs().date.value).toBe("2025-01-02");
    expect(inputs().time.value).toBe("09:00");
  });
});

describe("the moment's names", () => {
  it("names the time as the time of its date, apart from the date, in French and English", async () => {
    render(<Form initial="2024-03-15T09:30:00.000Z" required />);
    const { date, time } = inputs();
    expect(screen.getByLabelText("Quand *")).toBe(date);
    expect(screen.getByLabelText("Heure (Quand)")).toBe(time);
    await act(() => i18n.changeLanguage("en"));
    try {
      expect(screen.getByLabelText("Time (Quand)")).toBe(time);
    } finally {
      await act(() => i18n.changeLanguage("fr"));
    }
  });
});
