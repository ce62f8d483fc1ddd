import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { describe, expect, it } from "vitest";
import { joinSubtitle } from "./DetailPageHeader";
import { InfoRow, LinkListRow, LinkRow } from "./rows";

const inRouter = (ui: React.ReactNode) => render(<MemoryRouter>{ui}</MemoryRouter>);

describe("detail rows", () => {
  it.each([
    ["0", "0"],
    [0, "0"],
    ["", "—"],
    [null, "—"],
    [undefined, "—"],
  ])("InfoRow shows %j as %j", (value, shown) => {
    render(<InfoRow label="Priorité" value={value} />);
    expect(screen.getByText("Priorité").nextSibling?.textContent).toBe(shown);
  });

  it("links rows to the record's page, and shows “—” when there is nothing", () => {
    inRouter(
      <>
        <LinkRow label="Manager" item={{ id: "p/1", name: "Ada" }} kind="person" />
        <LinkRow label="Source" item={null} kind="person" />
        <LinkListRow label="Filiales" items={[{ id: "c1", name: "Nord" }, { id: "c2", name: "Sud" }]} kind="company" />
        <LinkListRow label="Vide" items={[]} kind="company" />
      </>,
    );
    expect(screen.getByRole("link", { name: "Ada" })).toHaveAttribute("href", "/people/p%2F1");
    expect(screen.getByText("Source").nextSibling?.textContent).toBe("—");
    expect(screen.getAllByRole("link").slice(1).map((link) => link.getAttribute("href"))).toEqual([
      "/company/c1",
      "/company/c2",
    ]);
    expect(screen.getByText("Vide").nextSibling?.textContent).toBe("—");
  });

  it.each([
    [["Chimiste", "R&D"], "Chimiste · R&D"],
    [[null, "R&D"], "R&D"],
    [["", null], undefined],
  ])("joinSubtitle of %j is %j", (parts, subtitle) => {
    expect(joinSubtitle(parts)).toBe(subtitle);
  });
});
