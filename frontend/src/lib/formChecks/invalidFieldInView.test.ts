import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installInvalidFieldInView } from "./invalidFieldInView";

let uninstall = () => {};
const scrolled: string[] = [];
beforeEach(() => {
  uninstall = installInvalidFieldInView(document);
  // Each element brought into view, by its id, with how it was asked to be.
  Element.prototype.scrollIntoView = vi.fn(function (this: Element, options?: boolean | ScrollIntoViewOptions) {
    scrolled.push(`${this.id} ${JSON.stringify(options)}`);
  });
  document.body.innerHTML = `
    <form>
      <label id="name-label" for="name">Nom</label><input id="name" required>
      <label id="mail-label" for="mail">Email</label><input id="mail" type="email" required>
      <select id="kind" required><option value="">—</option></select>
    </form>`;
});
afterEach(() => {
  uninstall();
  scrolled.length = 0;
  document.body.innerHTML = "";
});

const form = () => document.querySelector("form")!;
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("installInvalidFieldInView", () => {
  it("brings the first invalid field into view under its label, the least way, once per check", async () => {
    form().checkValidity();
    expect(scrolled).toEqual(['name-label {"block":"nearest"}', 'name {"block":"nearest"}']);
    await nextTask();

    scrolled.length = 0;
    (document.getElementById("name") as HTMLInputElement).value = "Ada";
    form().checkValidity();
    expect(scrolled).toEqual(['mail-label {"block":"nearest"}', 'mail {"block":"nearest"}']);
  });

  it("brings a field without a label into view alone, and stops once removed", async () => {
    for (const id of ["name", "mail"]) (document.getElementById(id) as HTMLInputElement).value = "ada@example.org";
    form().checkValidity();
    expect(scrolled).toEqual(['kind {"block":"nearest"}']);
    await nextTask();

    uninstall();
    scrolled.length = 0;
    form().checkValidity();
    expect(scrolled).toEqual([]);
  });
});
