import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "../../test/fakeBackend";
import { DataTable, type Column } from "./DataTable";
import { useTableState, type TableState } from "./useTableState";

const defaults: TableState = { sortKey: null, sortDir: "asc", filters: { circle: "", tag: "" } };
const KEY = "ui_table_state_persons";

async function settle() {
  await act(async () => {});
}

describe("useTableState", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("starts from the defaults and asks the settings once", async () => {
    const backend = installFakeBackend(() => null);
    const { result } = renderHook(() => useTableState("persons", defaults));
    await settle();
    expect(result.current.state).toEqual(defaults);
    expect(backend.calls.map(({ command, args }) => ({ command, args }))).toEqual([
      { command: "get_setting", args: { key: KEY } },
    ]);
  });

  it("restores only the sort from local storage; filters start empty", async () => {
    installFakeBackend(() => null);
    window.localStorage.setItem(
      KEY,
      JSON.stringify({ sortKey: "name", sortDir: "desc", filters: { circle: "2", tag: "t1" } }),
    );
    const { result } = renderHook(() => useTableState("persons", defaults));
    expect(result.current.state).toEqual({ ...defaults, sortKey: "name", sortDir: "desc" });
  });

  it.each([["null"], ["{not json"], ["42"]])("takes the defaults for the stored text %s", (stored) => {
    installFakeBackend(() => null);
    window.localStorage.setItem(KEY, stored);
    const { result } = renderHook(() => useTableState("persons", defaults));
    expect(result.current.state).toEqual(defaults);
  });

  it("lets the settings' sort replace the local one when it arrives", async () => {
    installFakeBackend(() => JSON.stringify({ sortKey: "company", sortDir: "asc", filters: { circle: "1" } }));
    window.localStorage.setItem(KEY, JSON.stringify({ sortKey: "name", sortDir: "desc", filters: {} }));
    const { result } = renderHook(() => useTableState("persons", defaults));
    expect(result.current.state.sortKey).toBe("name");
    await settle();
    expect(result.current.state).toEqual({ ...defaults, sortKey: "company", sortDir: "asc" });
  });

  it("ignores a settings answer that is empty or not JSON", async () => {
    for (const answer of ["", "{oops"]) {
      installFakeBackend(() => answer);
      const { result, unmount } = renderHook(() => useTableState("persons", defaults));
      await settle();
      expect(result.current.state).toEqual(defaults);
      unmount();
    }
  });

  it("writes local storage at once and the settings once, after the changes pause", async () => {
    const backend = installFakeBackend(() => null);
    const { result } = renderHook(() => useTableState("persons", defaults));
    await settle();
    act(() => result.current.setSort("name", "asc"));
    act(() => result.current.setSort("name", "desc"));
    act(() => result.current.setFilter("circle", "3"));
    const expected = JSON.stringify({ sortKey: "name", sortDir: "desc", filters: { circle: "3", tag: "" } });
    expect(window.localStorage.getItem(KEY)).toBe(expected);
    expect(result.current.state.filters).toEqual({ circle: "3", tag: "" });

    act(() => vi.advanceTimersByTime(799));
    expect(backend.commands()).toEqual(["get_setting"]);
    await act(async () => vi.advanceTimersByTime(1));
    const writes = backend.calls.filter((call) => call.command === "set_setting");
    expect(writes.map((call) => call.args)).toEqual([{ key: KEY, value: expected }]);
  });

  it("still writes the settings after the page has gone", async () => {
    const backend = installFakeBackend(() => null);
    const { result, unmount } = renderHook(() => useTableState("persons", defaults));
    await settle();
    act(() => result.current.setSort("name", "asc"));
    unmount();
    await act(async () => vi.advanceTimersByTime(800));
    expect(backend.commands()).toContain("set_setting");
  });

  it("keeps setFilter and setSort the same between renders", async () => {
    installFakeBackend(() => null);
    const { result, rerender } = renderHook(() => useTableState("persons", defaults));
    const { setFilter, setSort } = result.current;
    act(() => setFilter("tag", "t1"));
    rerender();
    expect(result.current.setFilter).toBe(setFilter);
    expect(result.current.setSort).toBe(setSort);
  });
});

interface Person {
  id: string;
  name: string;
}

const personColumns: Column<Person>[] = [
  { key: "name", header: "Nom", accessor: (p) => p.name, sortValue: (p) => p.name },
];

function PeopleTable() {
  const { state, setSort } = useTableState("persons", defaults);
  const rows = [{ id: "1", name: "b" }, { id: "2", name: "a" }, { id: "3", name: "c" }];
  return (
    <DataTable rows={rows} columns={personColumns} sortKey={state.sortKey} sortDir={state.sortDir} onSortChange={setSort} />
  );
}

describe("a list page's table", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("sorts on header clicks, stores the sort once after the pause and shows it again on return", async () => {
    const backend = installFakeBackend(() => null);
    const first = render(<PeopleTable />);
    await settle();
    const names = () => screen.getAllByRole("cell").map((cell) => cell.textContent);
    for (let click = 0; click < 3; click++) fireEvent.click(screen.getByRole("button", { name: /Nom/ }));
    expect(names()).toEqual(["a", "b", "c"]); // asc, desc, asc
    await act(async () => vi.advanceTimersByTime(800));
    const writes = backend.calls.filter((call) => call.command === "set_setting");
    expect(writes).toHaveLength(1);
    expect(JSON.parse(writes[0].args.value as string)).toMatchObject({ sortKey: "name", sortDir: "asc" });

    first.unmount();
    render(<PeopleTable />);
    expect(names()).toEqual(["a", "b", "c"]);
  });
});
