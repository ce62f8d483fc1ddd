import { describe, expect, it } from "vitest";
import { makeTag } from "../../test/records";
import { tagsInListOrder } from "./columns";

describe("tagsInListOrder", () => {
  // Tags listed by name; records hold their tag ids in any order, some no longer listed.
  const tags = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta"].map((name, index) => makeTag(`t${index * 7 % 6}`, name));
  let seed = 11;
  const next = (below: number) => (seed = (seed * 48271) % 2147483647) % below;
  const records = Array.from({ length: 200 }, () =>
    Array.from({ length: next(5) }, () => (next(8) === 0 ? "gone" : `t${next(6)}`)),
  );

  it("gives each record the tags the whole list's scan gave: listed ones only, in list order, once each", () => {
    const tagsOf = tagsInListOrder(tags);
    for (const ids of records) {
      expect(tagsOf(ids)).toEqual(tags.filter((tag) => ids.includes(tag.id)));
    }
  });
});
