import { describe, expect, it } from "vitest";
import { webAddress } from "./webAddress";

describe("webAddress", () => {
  it.each([
    ["acme.com", "https://acme.com/"],
    ["  acme.com/jobs?x=1  ", "https://acme.com/jobs?x=1"],
    ["www.acme.com:8080/a", "https://www.acme.com:8080/a"],
    ["http://acme.com", "http://acme.com/"],
    ["HTTPS://Acme.com/Path", "https://acme.com/Path"],
    ["javascript:alert(1)", null],
    [" JavaScript:alert(1)", null],
    ["file:///etc/passwd", null],
    ["data:text/html,<b>x</b>", null],
    ["mailto:contact@acme.com", null],
    ["acme dot com", null],
    ["http://", null],
    ["", null],
    ["   ", null],
    [null, null],
  ])("%j links to %j", (website, address) => {
    expect(webAddress(website)).toBe(address);
  });
});
