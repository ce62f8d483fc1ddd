import { describe, expect, it, vi } from "vitest";
import { CommandError, installFakeBackend } from "../test/fakeBackend";
import { Channel, invoke, ipcBridge } from "./ipc";

describe("invoke", () => {
  it("posts a JSON string body to the command's ipc address", async () => {
    const backend = installFakeBackend(() => ({ ok: 1 }));
    await expect(invoke("plugin:dialog|open", { options: { multiple: false } })).resolves.toEqual({
      ok: 1,
    });
    const [url, init] = backend.fetchMock.mock.calls[0];
    expect(url).toBe("ipc://localhost/plugin%3Adialog%7Copen");
    expect(init).toMatchObject({ method: "POST", headers: { "Content-Type": "application/json" } });
    expect(typeof init.body).toBe("string");
    expect(init.body).toBe('{"options":{"multiple":false}}');
  });

  it("sends an empty object when a command has no arguments", async () => {
    const backend = installFakeBackend();
    await invoke("list_persons");
    expect(backend.calls[0].body).toBe("{}");
  });

  it("rejects with the error value of a failed command, unchanged", async () => {
    installFakeBackend(() => {
      throw new CommandError("db lock poisoned");
    });
    await expect(invoke("list_persons")).rejects.toBe("db lock poisoned");
  });

  it("rejects with the message text when the request itself fails", async () => {
    vi.stubGlobal("fetch", vi.fn().mockRejectedValue(new TypeError("Load failed")));
    await expect(invoke("list_persons")).rejects.toBe("Load failed");
  });
});

describe("channels", () => {
  it("serialise as their id and receive what the window layer dispatches, in order", () => {
    const received: unknown[] = [];
    const channel = new Channel((message) => received.push(message));
    expect(JSON.stringify({ onEvent: channel })).toBe(`{"onEvent":"__CHANNEL__:${channel.id}"}`);

    window.__LUMEVRIN_IPC__!.dispatch(channel.id, { event: "started", data: { contentLength: 10 } });
    window.__LUMEVRIN_IPC__!.dispatch(channel.id, { event: "finished" });
    expect(received).toEqual([{ event: "started", data: { contentLength: 10 } }, { event: "finished" }]);

    channel.close();
    window.__LUMEVRIN_IPC__!.dispatch(channel.id, { event: "installing" });
    expect(received).toHaveLength(2);
  });

  it("get distinct ids from the one bridge", () => {
    const a = new Channel();
    const b = new Channel();
    expect(a.id).not.toBe(b.id);
    expect(ipcBridge()).toBe(window.__LUMEVRIN_IPC__);
  });
});
