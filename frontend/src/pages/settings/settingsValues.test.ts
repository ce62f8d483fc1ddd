import { describe, expect, it } from "vitest";
import { dbPathInFolder, isCardShown, leadTimeToSave } from "./settingsValues";

describe("leadTimeToSave", () => {
  it.each([
    ["12.7", 12],
    ["0", 24],
    ["", 24],
    ["abc", 24],
    ["-5", 1],
    ["800", 800],
    [" 7h", 7],
    ["1", 1],
  ])("stores %j as %i", (typed, hours) => {
    expect(leadTimeToSave(typed)).toBe(hours);
  });
});

describe("dbPathInFolder", () => {
  it.each([
    ["/home/me/data", "/home/me/data/lumevrin.db"],
    ["D:\\Data", "D:\\Data/lumevrin.db"],
    ["", ""],
  ])("puts the database file in %j", (folder, path) => {
    expect(dbPathInFolder(folder)).toBe(path);
  });
});

describe("isCardShown", () => {
  it.each([
    ["false", false],
    ["true", true],
    [null, true],
    ["FALSE", true],
    ["", true],
  ])("reads %j as %s", (stored, shown) => {
    expect(isCardShown(stored)).toBe(shown);
  });
});
