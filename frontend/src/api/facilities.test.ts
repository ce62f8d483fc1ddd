import { afterEach, describe, expect, it } from "vitest";
import { installFakeBackend } from "../test/fakeBackend";
import { appVersion, installExternalLinkHandler, openDialog, saveDialog } from "./facilities";

describe("facility calls", () => {
  it("pass their options under `options` and hand back the answer", async () => {
    const backend = installFakeBackend((command) => (command === "plugin:app|version" ? "1.2.1" : null));
    await expect(openDialog({ multiple: false, directory: true })).resolves.toBeNull();
    await saveDialog({ defaultPath: "persons.csv", filters: [{ name: "CSV", extensions: ["csv"] }] });
    await expect(appVersion()).resolves.toBe("1.2.1");
    expect(backend.calls.map(({ command, args }) => ({ command, args }))).toEqual([
      { command: "plugin:dialog|open", args: { options: { multiple: false, directory: true } } },
      {
        command: "plugin:dialog|save",
        args: { options: { defaultPath: "persons.csv", filters: [{ name: "CSV", extensions: ["csv"] }] } },
      },
      { command: "plugin:app|version", args: {} },
    ]);
  });
});

describe("external links", () => {
  let remove = () => {};
  afterEach(() => {
    remove();
    document.body.innerHTML = "";
  });

  function click(html: string, init: MouseEventInit = {}) {
    document.body.innerHTML = html;
    const event = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init });
    document.querySelector("a")!.dispatchEvent(event);
    return event;
  }

  it.each([
    ['<a href="https://acme.example" target="_blank">site</a>', {}, true],
    ['<a href="mailto:ana@acme.example" target="_blank">mail</a>', {}, true],
    ['<a href="tel:+33100000000">tel</a>', { ctrlKey: true }, false],
    ['<a href="https://acme.example">site</a>', { shiftKey: true }, true],
    ['<a href="https://acme.example">site</a>', {}, false],
    ['<a href="ftp://acme.example" target="_blank">ftp</a>', {}, false],
    ['<a href="https://acme.example" target="_blank">site</a>', { altKey: true }, false],
    ['<a href="https://acme.example" target="_blank">site</a>', { button: 1 }, false],
  ])("%s with %j goes to the opener: %s", async (html, init, opened) => {
    const backend = installFakeBackend();
    remove = installExternalLinkHandler();
    const event = click(html, init);
    await Promise.resolve();
    expect(event.defaultPrevented).toBe(opened);
    expect(backend.calls.map(({ command, args }) => ({ command, args }))).toEqual(
      opened ? [{ command: "plugin:opener|open_url", args: { url: document.querySelector("a")!.href } }] : [],
    );
  });
});
