import { describe, expect, it } from "vitest";
import { detailPath, isRecordKind, listPath, paths } from "./paths";

describe("path builders", () => {
  it.each([
    ["person", "/people", "/people/p1"],
    ["company", "/company", "/company/p1"],
    ["action", "/actions", "/actions/p1"],
    ["project", "/projects", "/projects/p1"],
  ] as const)("%s lists under %s and opens %s", (kind, list, detail) => {
    expect(listPath(kind)).toBe(list);
    expect(detailPath(kind, "p1")).toBe(detail);
  });

  it("escapes an id so it stays one segment", () => {
    expect(paths.person("a/b?c")).toBe("/people/a%2Fb%3Fc");
  });

  it("knows only the four record kinds", () => {
    expect(isRecordKind("person")).toBe(true);
    expect(isRecordKind("toString")).toBe(false);
  });
});
