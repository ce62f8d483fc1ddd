import { afterEach, describe, expect, it, vi } from "vitest";
import {
  narrowRows,
  nextSortDir,
  pageCount,
  pageList,
  rowSearchOf,
  rowsAt,
  sortOrderNow,
  sortValueOf,
  type Column,
  type Narrowed,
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

const ids = (list: { id: string }[]) => list.map((r) => r.id);

// As the table narrows a list in its own order.
const filterRows = <R>(rows: R[], columns: Column<R>[], query: string) =>
  rowsAt(rows, narrowRows(rowSearchOf(rows, columns), null, query).shown);

// As the table orders a short list (a long one may be sorted later, in slices).
const sortRowsBy = <R>(rows: R[], sortValue: Column<R>["sortValue"], dir: SortDir) =>
  rowsAt(rows, sortOrderNow(rows, sortValue, dir) ?? null);

describe("narrowing by the search box", () => {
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

// A seeded list as the pages meet it: accents and case, empty and missing values, ties, numbers.
interface Person {
  id: string;
  name: string;
  role: string | null;
  circle: number | null;
}

function seededPersons(count: number): Person[] {
  let seed = 7;
  const next = (below: number) => {
    seed = (seed * 48271) % 2147483647;
    return seed % below;
  };
  const names = ["Élodie", "elodie", "Zoé", "zoe", "Ana", "ana", "Ångström", "Œuvre", "", " ", "Mar", "mara", "Émile"];
  const roles = ["Directrice", "directeur", "", null, "CTO", "cto", "Ingénieure"];
  return Array.from({ length: count }, (_, index) => ({
    id: String(index),
    name: `${names[next(names.length)]}${next(4) === 0 ? "" : ` ${names[next(names.length)]}`}`,
    role: roles[next(roles.length)],
    circle: next(5) === 0 ? null : next(4) + 1,
  }));
}

const personColumns: Column<Person>[] = [
  { key: "name", header: "", accessor: (p) => p.name, sortValue: (p) => p.name.toLowerCase() },
  // Stored text, case counting, empty for none.
  { key: "role", header: "", accessor: (p) => p.role ?? "—", searchValue: (p) => p.role ?? "", sortValue: (p) => p.role ?? "" },
  { key: "circle", header: "", accessor: (p) => p.circle ?? "—", sortValue: (p) => p.circle ?? 99 },
];

// The table's rules written out plainly: a stable sort on the values by < and >, then a
// substring test on each column's lower-cased text.
function plainSort(rows: Person[], sortValue: (p: Person) => string | number, dir: SortDir): Person[] {
  const sign = dir === "asc" ? 1 : -1;
  return [...rows].sort((a, b) => {
    const x = sortValue(a);
    const y = sortValue(b);
    return x < y ? -sign : x > y ? sign : 0;
  });
}
function plainFilter(rows: Person[], query: string): Person[] {
  const needle = query.trim().toLowerCase();
  const texts = (p: Person) => [p.name, p.role ?? "", String(p.circle ?? "—")].map((text) => text.toLowerCase());
  return needle === "" ? rows : rows.filter((p) => texts(p).some((text) => text.includes(needle)));
}

describe("prepared sort keys and search texts", () => {
  const persons = seededPersons(600);

  it.each(personColumns.flatMap((column) => (["asc", "desc"] as const).map((dir) => [column.key, dir] as const)))(
    "sort by %s %s gives the plain stable sort's order",
    (key, dir) => {
      const sortValue = sortValueOf(personColumns, key)!;
      const expected = ids(plainSort(persons, sortValue, dir));
      expect(ids(sortRowsBy(persons, sortValue, dir))).toEqual(expected);
      // Asked again (the other direction in between), the kept order is the same.
      sortOrderNow(persons, sortValue, dir === "asc" ? "desc" : "asc");
      expect(ids(rowsAt(persons, sortOrderNow(persons, sortValue, dir) ?? null))).toEqual(expected);
    },
  );

  it("narrows keystroke by keystroke, back and forth, as a fresh search of the sorted rows would", () => {
    const order = sortOrderNow(persons, personColumns[0].sortValue, "desc") ?? null;
    const sorted = rowsAt(persons, order);
    const search = rowSearchOf(persons, personColumns);
    let previous: Narrowed | null = null;
    for (const query of ["m", "ma", "mar", "ma", "É", "él", "élo", " ÉLO ", "o", "oe", "zz", "", "1", "c", "ct", "cto"]) {
      previous = narrowRows(search, order, query, previous);
      expect(ids(rowsAt(persons, previous.shown)), query).toEqual(ids(plainFilter(sorted, query)));
    }
  });

  describe("prepared in slices", () => {
    afterEach(() => {
      vi.restoreAllMocks();
      vi.useRealTimers();
    });

    it("takes each row's text once, a slice per task, and the first query finishes a stopped preparation", () => {
      vi.useFakeTimers();
      // Every look at the clock finds 5 ms gone: a slice ends after its first few hundred rows.
      let clock = 0;
      vi.spyOn(performance, "now").mockImplementation(() => (clock += 5));
      const many = seededPersons(3000);
      const nameText = vi.fn((p: Person) => p.name);
      const columns: Column<Person>[] = [{ key: "name", header: "", accessor: (p) => p.name, searchValue: nameText }];
      const search = rowSearchOf(many, columns);

      const stop = search.prepareInSlices();
      vi.advanceTimersToNextTimer();
      const afterOneSlice = nameText.mock.calls.length;
      expect(afterOneSlice).toBeGreaterThan(0);
      vi.advanceTimersToNextTimer();
      expect(nameText.mock.calls.length).toBeGreaterThan(afterOneSlice);
      stop();
      vi.runAllTimers();
      expect(nameText.mock.calls.length).toBeLessThan(many.length);

      const expected = many.filter((p) => p.name.toLowerCase().includes("ana"));
      expect(ids(rowsAt(many, narrowRows(search, null, " ANA").shown))).toEqual(ids(expected));
      expect(nameText).toHaveBeenCalledTimes(many.length);
      // The same list under rebuilt columns with the same function: nothing is taken again.
      narrowRows(rowSearchOf(many, [{ ...columns[0], header: "Nom" }]), null, "zo");
      expect(nameText).toHaveBeenCalledTimes(many.length);
    });
  });
});
