import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { i18n } from "../../i18n";
import { DataTable, type Column } from "./DataTable";

interface Row {
  id: string;
  name: string;
}

const makeRows = (count: number): Row[] =>
  Array.from({ length: count }, (_, i) => ({ id: String(i + 1), name: `Row ${String(i + 1).padStart(3, "0")}` }));

const columns: Column<Row>[] = [
  { key: "name", header: "Nom", accessor: (r) => r.name, sortValue: (r) => r.name },
  { key: "plain", header: "Plain", accessor: () => "x" },
];

const bodyRows = () => screen.getAllByRole("row").slice(1);
const firstCell = () => within(bodyRows()[0]).getAllByRole("cell")[0].textContent;

describe("DataTable", () => {
  it("shows the empty text across every column, the buttons column included", () => {
    render(<DataTable rows={[]} columns={columns} actions={() => <button>Edit</button>} />);
    const cell = screen.getByRole("cell", { name: "Rien à afficher" });
    expect(cell).toHaveAttribute("colspan", "3");
    expect(screen.getByRole("columnheader", { name: "Actions" })).toBeInTheDocument();
  });

  it("shows no pager for 25 rows and two pages for 26", async () => {
    const { rerender } = render(<DataTable rows={makeRows(25)} columns={columns} />);
    expect(screen.queryByText(/\/ 25/)).toBeNull();
    rerender(<DataTable rows={makeRows(26)} columns={columns} />);
    expect(screen.getByText("1–25 / 26")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "2" }));
    expect(screen.getByText("26–26 / 26")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Page suivante" })).toHaveAttribute("aria-disabled", "true");
  });

  it("shows the last page when the rows shrink, without resetting the page", async () => {
    const { rerender } = render(<DataTable rows={makeRows(125)} columns={columns} />);
    await userEvent.click(screen.getByRole("button", { name: "5" }));
    expect(firstCell()).toBe("Row 101");
    rerender(<DataTable rows={makeRows(50)} columns={columns} />);
    expect(firstCell()).toBe("Row 026");
    await userEvent.click(screen.getByRole("button", { name: "Page précédente" }));
    expect(firstCell()).toBe("Row 001");
  });

  it.each([
    ["fr", "Page précédente", "Page suivante"],
    ["en", "Previous page", "Next page"],
  ])("names the pager's previous and next buttons in words (%s), and marks the current page", async (language, previous, next) => {
    await i18n.changeLanguage(language);
    try {
      render(<DataTable rows={makeRows(60)} columns={columns} />);
      await userEvent.click(screen.getByRole("button", { name: next }));
      expect(screen.getByRole("button", { name: "2" })).toHaveAttribute("aria-current", "page");
      await userEvent.click(screen.getByRole("button", { name: previous }));
      expect(screen.getByRole("button", { name: previous })).toHaveAttribute("aria-disabled", "true");
    } finally {
      await i18n.changeLanguage("fr");
    }
  });

  // A disabled arrow would drop the focus to the document at either end, and Tab would start
  // again from the top of the window.
  it.each([
    ["Page suivante", "51–60 / 60", "3"],
    ["Page précédente", "1–25 / 60", "1"],
  ])("keeps the focus on %s pressed by Enter past its end, read as unavailable; Tab goes on from the pager", async (arrow, count, current) => {
    render(
      <>
        <DataTable rows={makeRows(60)} columns={columns} />
        <button type="button">After</button>
      </>,
    );
    if (arrow === "Page précédente") await userEvent.click(screen.getByRole("button", { name: "3" }));
    const button = screen.getByRole("button", { name: arrow });
    button.focus();
    for (let press = 0; press < 3; press++) await userEvent.keyboard("{Enter}");

    expect(screen.getByText(count)).toBeInTheDocument();
    expect(button).toHaveFocus();
    expect(button).toBeEnabled();
    expect(button).toHaveAttribute("aria-disabled", "true");
    expect(screen.getByRole("button", { name: current })).toHaveAttribute("aria-current", "page");
    await userEvent.tab();
    expect(screen.getByRole("button", { name: arrow === "Page suivante" ? "After" : "1" })).toHaveFocus();
  });

  it("filters by the search box and returns to page 1", async () => {
    render(<DataTable rows={makeRows(60)} columns={columns} />);
    await userEvent.click(screen.getByRole("button", { name: "3" }));
    await userEvent.type(screen.getByRole("searchbox"), " row 0 ");
    expect(screen.getByText("1–25 / 60")).toBeInTheDocument();
    await userEvent.clear(screen.getByRole("searchbox"));
    await userEvent.type(screen.getByRole("searchbox"), "row 05");
    expect(bodyRows()).toHaveLength(10);
  });

  it("sorts locally when no sortKey is given: ascending first, then descending", async () => {
    const rows = [{ id: "b", name: "b" }, { id: "a", name: "a" }, { id: "c", name: "c" }];
    render(<DataTable rows={rows} columns={columns} />);
    const header = screen.getByRole("button", { name: "Nom" });
    expect(screen.queryByText("▲")).toBeNull();
    await userEvent.click(header);
    expect(firstCell()).toBe("a");
    expect(screen.getByText("▲")).toBeInTheDocument();
    await userEvent.click(header);
    expect(firstCell()).toBe("c");
    expect(screen.getByText("▼")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Plain" })).toBeNull();
  });

  // 30,000 distinct names take the page a long task to sort at once: they are sorted in slices
  // while the table keeps its order and says it is busy, and the search holds meanwhile.
  it("sorts a long list of distinct values in slices, searching it meanwhile", async () => {
    const rows = Array.from({ length: 30_000 }, (_, i) => ({ id: String(i), name: `Nom ${(i * 7919) % 30_011}` }));
    render(<DataTable rows={rows} columns={columns} />);
    expect(firstCell()).toBe("Nom 0");
    await userEvent.type(screen.getByRole("searchbox"), "nom 2999");
    await userEvent.click(screen.getByRole("button", { name: "Nom" }));
    expect(screen.getByRole("table").parentElement).toHaveAttribute("aria-busy", "true");
    // The slices yield to the timers between them, so a busy machine takes longer than the default wait.
    await waitFor(() => expect(screen.getByRole("table").parentElement).not.toHaveAttribute("aria-busy"), {
      timeout: 15_000,
    });
    expect(bodyRows().map((row) => within(row).getAllByRole("cell")[0].textContent)).toEqual([
      "Nom 2999",
      ...Array.from({ length: 10 }, (_, digit) => `Nom 2999${digit}`),
    ]);
    await userEvent.click(screen.getByRole("button", { name: /Nom/ }));
    await waitFor(() => expect(firstCell()).toBe("Nom 29999"), { timeout: 15_000 });
  });

  it("only reports header clicks when the sort is controlled, null included", async () => {
    const onSortChange = vi.fn();
    const rows = [{ id: "b", name: "b" }, { id: "a", name: "a" }];
    const { rerender } = render(
      <DataTable rows={rows} columns={columns} sortKey={null} onSortChange={onSortChange} />,
    );
    await userEvent.click(screen.getByRole("button", { name: "Nom" }));
    expect(onSortChange).toHaveBeenCalledWith("name", "asc");
    expect(firstCell()).toBe("b");
    rerender(<DataTable rows={rows} columns={columns} sortKey="name" sortDir="asc" onSortChange={onSortChange} />);
    expect(firstCell()).toBe("a");
    await userEvent.click(screen.getByRole("button", { name: /Nom/ }));
    expect(onSortChange).toHaveBeenLastCalledWith("name", "desc");
  });

  it("keeps the sort under a search, and searches the current rows and columns", async () => {
    const rows = [
      { id: "1", name: "Ana" },
      { id: "2", name: "Bruno" },
      { id: "3", name: "Anouk" },
    ];
    const names = () => bodyRows().map((row) => within(row).getAllByRole("cell")[0].textContent);
    const { rerender } = render(<DataTable rows={rows} columns={columns} sortKey="name" sortDir="desc" />);
    await userEvent.type(screen.getByRole("searchbox"), "an");
    expect(names()).toEqual(["Anouk", "Ana"]);

    const byId: Column<Row>[] = [{ ...columns[0], searchValue: (row) => `id ${row.id}` }];
    rerender(<DataTable rows={rows} columns={byId} sortKey="name" sortDir="desc" />);
    await userEvent.clear(screen.getByRole("searchbox"));
    await userEvent.type(screen.getByRole("searchbox"), "id 2");
    expect(names()).toEqual(["Bruno"]);

    rerender(<DataTable rows={[...rows, { id: "21", name: "Zoé" }]} columns={byId} sortKey="name" sortDir="desc" />);
    expect(names()).toEqual(["Zoé", "Bruno"]);
  });

  it("opens a row on click, but not from its buttons nor from a link in a cell", async () => {
    const onRowClick = vi.fn();
    const onEdit = vi.fn();
    const withLink: Column<Row>[] = [
      ...columns,
      {
        key: "site",
        header: "Site",
        accessor: () => (
          <a href="#site" onClick={(event) => event.preventDefault()}>
            <span>site</span>
          </a>
        ),
      },
    ];
    render(
      <DataTable
        rows={[{ id: "1", name: "Ana" }]}
        columns={withLink}
        onRowClick={onRowClick}
        actions={() => <button onClick={onEdit}>Edit</button>}
      />,
    );
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    expect(onEdit).toHaveBeenCalled();
    await userEvent.click(screen.getByText("site"));
    expect(onRowClick).not.toHaveBeenCalled();
    await userEvent.click(screen.getByText("Ana"));
    expect(onRowClick).toHaveBeenCalledWith({ id: "1", name: "Ana" });
  });
});
