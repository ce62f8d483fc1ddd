import { describe, expect, it } from "vitest";
import {
  filterRows,
  nextSortDir,
  pageCount,
  pageList,
  sortRowsBy,
  sortValueOf,
  type Column,
  type SortDir,
} from "./tableLogic";

interface Row {
  id: string;
  name: string;
  age: number;
}

const columns: Column<Row>[] = [
  { key: "name", header: "Name", accessor: (r) => r.name, sortValue: (r) => r.name.toLowerCase() },
  { key: "age", header: "Age", accessor: (r) => r.age, sortValue: (r) => r.age },
  { key: "badge", header: "Badge", accessor: (r) => ({ type: "span", props: {}, key: r.id }) as never },
];

const rows: Row[] = [
  { id: "1", name: "Élodie", age: 40 },
  { id: "2", name: "ana", age: 31 },
  { id: "3", name: "Bruno", age: 31 },
];

const ids = (list: Row[]) => list.map((r) => r.id);

describe("filterRows", () => {
  it.each([
    ["", ["1", "2", "3"]],
    ["   ", ["1", "2", "3"]],
    ["  BRU ", ["3"]],
    ["31", ["2", "3"]],
    ["elodie", []], // no accent folding
    ["span", []], // an element is never searched
  ])("query %j keeps %j", (query, expected) => {
    expect(ids(filterRows(rows, columns, query))).toEqual(expected);
  });

  it("searches a column's searchValue in place of its cell", () => {
    const withSearch: Column<Row>[] = [{ ...columns[2], searchValue: (r) => `tag-${r.id}` }];
    expect(ids(filterRows(rows, withSearch, "TAG-2"))).toEqual(["2"]);
  });
});

// As the table sorts: by the named column's sort value; unknown or unsortable keys keep the order.
const sortRows = (rows: Row[], columns: Column<Row>[], key: string | null, dir: SortDir) =>
  sortRowsBy(rows, sortValueOf(columns, key), dir);

describe("sortRows", () => {
  it.each([
    ["name", "asc", ["2", "3", "1"]],
    ["name", "desc", ["1", "3", "2"]],
    // Equal ages keep their order in both directions.
    ["age", "asc", ["2", "3", "1"]],
    ["age", "desc", ["1", "2", "3"]],
    ["badge", "asc", ["1", "2", "3"]],
    ["missing", "asc", ["1", "2", "3"]],
    [null, "asc", ["1", "2", "3"]],
  ] as const)("by %j %s gives %j", (key, dir, expected) => {
    expect(ids(sortRows(rows, columns, key, dir))).toEqual(expected);
  });

  it("compares texts by code units, so case counts", () => {
    const raw: Column<Row>[] = [{ key: "name", header: "", accessor: (r) => r.name, sortValue: (r) => r.name }];
    expect(ids(sortRows(rows, raw, "name", "asc"))).toEqual(["3", "2", "1"]);
  });
});

describe("nextSortDir", () => {
  it.each([
    ["name", null, "asc", "asc"],
    ["name", "age", "desc", "asc"],
    ["name", "name", "asc", "desc"],
    ["name", "name", "desc", "asc"],
  ] as const)("click on %s with %j %s gives %s", (column, key, dir, next) => {
    expect(nextSortDir(column, key, dir)).toBe(next);
  });
});

describe("paging", () => {
  it.each([
    [0, 1],
    [25, 1],
    [26, 2],
    [250, 10],
  ])("%d rows make %d pages", (count, pages) => {
    expect(pageCount(count, 25)).toBe(pages);
  });

  it.each([
    [1, 7, [1, 2, 3, 4, 5, 6, 7]],
    [1, 10, [1, 2, "…", 10]],
    [3, 10, [1, 2, 3, 4, "…", 10]],
    [5, 10, [1, "…", 4, 5, 6, "…", 10]],
    [8, 10, [1, "…", 7, 8, 9, 10]],
    [10, 10, [1, "…", 9, 10]],
  ])("page %d of %d lists %j", (shown, last, items) => {
    expect(pageList(shown, last)).toEqual(items);
  });
});
