import { describe, expect, it } from "vitest";
import { makePerson } from "../../test/records";
import { circleFilterFrom, filterPersons } from "./peopleList";

describe("filterPersons", () => {
  const persons = [
    makePerson({ id: "a", circleOfRelation: 3 }),
    makePerson({ id: "b", circleOfRelation: null }),
    makePerson({ id: "c", circleOfRelation: 1 }),
  ];
  const tagIds = { a: ["t1"], c: ["t1", "t2"] };
  it.each([
    [{ circle: "", tag: "" }, ["a", "b", "c"]],
    [{ circle: "3", tag: "" }, ["a"]],
    [{ circle: "", tag: "t1" }, ["a", "c"]],
    [{ circle: "1", tag: "t2" }, ["c"]],
    [{ circle: "", tag: "nobody" }, []],
    [{ circle: "2", tag: "" }, []],
  ])("%j keeps %j", (filters, ids) => {
    expect(filterPersons(persons, filters, tagIds).map((p) => p.id)).toEqual(ids);
  });
});

describe("circleFilterFrom", () => {
  it.each([
    [{ circleFilter: "3" }, "3"],
    [{ circleFilter: 3 }, ""],
    [null, ""],
    [undefined, ""],
    [{}, ""],
  ])("%j gives %j", (state, circle) => {
    expect(circleFilterFrom(state)).toBe(circle);
  });
});
