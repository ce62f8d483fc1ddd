import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import type { Tag } from "../../api/types";
import { TagChip } from "./TagChip";
import { tagColorFor, tagNameHash } from "./tagColors";
import { TagList } from "./TagList";
import { TagPicker } from "./TagPicker";

const tag = (id: string, name: string, color: string | null = "#22c55e"): Tag => ({
  id,
  name,
  color,
  createdAt: "2025-01-01T00:00:00+00:00",
});

describe("tagColorFor", () => {
  it.each([
    ["abc", 96354, "#eab308"],
    ["client", -1357712437, "#3b82f6"],
    // A hash wrapped to 32 bits at every step would give index 7 here.
    ["partenaire stratégique", -5757887983, "#f97316"],
    ["", 0, "#6366f1"],
  ])("of %j hashes to %d and picks %s", (name, hash, color) => {
    expect(tagNameHash(name)).toBe(hash);
    expect(tagColorFor(name)).toBe(color);
  });
});

describe("TagChip and TagList", () => {
  it("draws a tag without colour in the first palette colour", () => {
    render(<TagChip tag={tag("t1", "vip", null)} />);
    expect(screen.getByTitle("vip")).toHaveStyle({ backgroundColor: "#6366f1" });
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("renders nothing for an empty list", () => {
    const { container } = render(<TagList tags={[]} />);
    expect(container).toBeEmptyDOMElement();
  });
});

const allTags = [tag("t1", "client"), tag("t2", "prospect"), tag("t3", "ami")];

function Picker({
  initial = [],
  onCreateTag = vi.fn(),
  onChangeSpy = vi.fn(),
  tags = allTags,
}: {
  initial?: string[];
  onCreateTag?: (name: string, color: string) => Promise<Tag>;
  onChangeSpy?: (ids: string[]) => void;
  tags?: Tag[];
}) {
  const [ids, setIds] = useState(initial);
  return (
    <TagPicker
      allTags={tags}
      selectedIds={ids}
      onChange={(next) => {
        onChangeSpy(next);
        setIds(next);
      }}
      onCreateTag={onCreateTag}
    />
  );
}

const field = () => screen.getByRole("textbox");

describe("TagPicker", () => {
  it("builds each pick on the previous one while the owner's selection has not caught up", async () => {
    const onChange = vi.fn();
    const { rerender } = render(
      <TagPicker allTags={allTags} selectedIds={[]} onChange={onChange} onCreateTag={vi.fn()} />,
    );
    await userEvent.click(field());
    await userEvent.click(screen.getByRole("button", { name: "client" }));
    await userEvent.click(screen.getByRole("button", { name: "ami" }));
    expect(onChange.mock.calls).toEqual([[["t1"]], [["t1", "t3"]]]);
    // A new selection from the owner (a refetch) takes over again.
    rerender(<TagPicker allTags={allTags} selectedIds={["t2"]} onChange={onChange} onCreateTag={vi.fn()} />);
    await userEvent.click(screen.getByRole("button", { name: "client" }));
    expect(onChange).toHaveBeenLastCalledWith(["t2", "t1"]);
  });

  it("lists every tag not chosen when the empty field is clicked", async () => {
    render(<Picker initial={["t2"]} />);
    await userEvent.click(field());
    expect(screen.getByRole("button", { name: "client" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "ami" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "prospect" })).toBeNull();
  });

  it("offers no create row for a name that exists in another case, and Enter picks the suggestion", async () => {
    const onChangeSpy = vi.fn();
    render(<Picker onChangeSpy={onChangeSpy} />);
    await userEvent.type(field(), "Client");
    expect(screen.queryByRole("button", { name: /Créer/ })).toBeNull();
    await userEvent.clear(field());
    await userEvent.type(field(), "cli{Enter}");
    expect(onChangeSpy).toHaveBeenLastCalledWith(["t1"]);
    expect(field()).toHaveValue("");
  });

  it("does nothing on Enter for a name that only a chosen tag has", async () => {
    const onChangeSpy = vi.fn();
    const onCreateTag = vi.fn();
    render(<Picker initial={["t3"]} onChangeSpy={onChangeSpy} onCreateTag={onCreateTag} />);
    await userEvent.type(field(), "ami{Enter}");
    expect(screen.queryByRole("button", { name: "ami" })).toBeNull();
    expect(screen.queryByRole("button", { name: /^Créer/ })).toBeNull();
    expect(onChangeSpy).not.toHaveBeenCalled();
    expect(onCreateTag).not.toHaveBeenCalled();
  });

  it("creates a new tag with its derived colour and adds it", async () => {
    const onChangeSpy = vi.fn();
    const onCreateTag = vi.fn(async (name: string, color: string) => tag("t9", name, color));
    render(<Picker initial={["t1"]} onChangeSpy={onChangeSpy} onCreateTag={onCreateTag} />);
    await userEvent.type(field(), "  abc ");
    const createRow = screen.getByRole("button", { name: "Créer “abc”" });
    fireEvent.mouseDown(createRow);
    await waitFor(() => expect(onChangeSpy).toHaveBeenLastCalledWith(["t1", "t9"]));
    expect(onCreateTag).toHaveBeenCalledWith("abc", "#eab308");
    expect(field()).toHaveValue("");
  });

  it("keeps the text when the creation fails", async () => {
    const onChangeSpy = vi.fn();
    const onCreateTag = vi.fn(() => Promise.reject("sqlite: UNIQUE constraint failed"));
    render(<Picker onChangeSpy={onChangeSpy} onCreateTag={onCreateTag} />);
    await userEvent.type(field(), "nouveau{Enter}");
    await waitFor(() => expect(onCreateTag).toHaveBeenCalled());
    expect(field()).toHaveValue("nouveau");
    expect(onChangeSpy).not.toHaveBeenCalled();
  });

  it("removes the last chip on Backspace in an empty field, and only then", async () => {
    const onChangeSpy = vi.fn();
    render(<Picker initial={["t3", "t1"]} onChangeSpy={onChangeSpy} />);
    await userEvent.type(field(), "x{Backspace}");
    expect(onChangeSpy).not.toHaveBeenCalled();
    await userEvent.type(field(), "{Backspace}");
    // Chips follow the order of all tags: client, then ami.
    expect(onChangeSpy).toHaveBeenLastCalledWith(["t1"]);
  });

  it("keeps an unknown id in what it passes on, without showing a chip for it", async () => {
    const onChangeSpy = vi.fn();
    render(<Picker initial={["gone", "t1"]} onChangeSpy={onChangeSpy} />);
    expect(screen.getAllByRole("button", { name: /^Retirer / })).toHaveLength(1);
    await userEvent.click(screen.getByRole("button", { name: "Retirer client" }));
    expect(onChangeSpy).toHaveBeenLastCalledWith(["gone"]);
  });

  it("names each chip's button “Retirer <tag>” and, after one is removed by key, focuses the next chip, else the one before, else the field", async () => {
    const onChangeSpy = vi.fn();
    render(<Picker initial={["t1", "t2", "t3"]} onChangeSpy={onChangeSpy} />);
    // Chips follow the order of all tags.
    expect(screen.getAllByRole("button").map((button) => button.getAttribute("aria-label"))).toEqual([
      "Retirer client",
      "Retirer prospect",
      "Retirer ami",
    ]);
    const chip = (name: string) => screen.getByRole("button", { name: `Retirer ${name}` });
    // Each step: the chip focused, the key pressed on it, the chip that has the focus after.
    const steps: [string, string, string | null][] = [
      ["prospect", "{Enter}", "ami"],
      ["ami", " ", "client"],
      ["client", "{Enter}", null],
    ];
    for (const [removed, key, next] of steps) {
      chip(removed).focus();
      await userEvent.keyboard(key);
      expect(screen.queryByRole("button", { name: `Retirer ${removed}` })).toBeNull();
      expect(next === null ? field() : chip(next)).toHaveFocus();
    }
    expect(onChangeSpy).toHaveBeenLastCalledWith([]);
  });

  it("closes the panel and clears the field on a mouse-down outside", async () => {
    render(
      <div>
        <Picker />
        <p>outside</p>
      </div>,
    );
    await userEvent.type(field(), "pro");
    expect(screen.getByRole("button", { name: "prospect" })).toBeInTheDocument();
    fireEvent.mouseDown(screen.getByText("outside"));
    expect(screen.queryByRole("button", { name: "prospect" })).toBeNull();
    expect(field()).toHaveValue("");
  });

  it("closes the panel and clears the field once Tab leaves it past its suggestions", async () => {
    render(
      <div>
        <Picker />
        <button type="button">after</button>
      </div>,
    );
    await userEvent.type(field(), "prospect"); // a name that exists: no creation row
    await userEvent.tab();
    expect(screen.getByRole("button", { name: "prospect" })).toHaveFocus();
    await userEvent.tab();
    expect(screen.getByRole("button", { name: "after" })).toHaveFocus();
    expect(screen.queryByRole("button", { name: "prospect" })).toBeNull();
    expect(field()).toHaveValue("");
  });
});
