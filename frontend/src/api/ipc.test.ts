import { describe, expect, it, vi } from "vitest";
import { CommandError, installFakeBackend, ListInPieces } from "../test/fakeBackend";
import { Channel, invoke, ipcBridge } from "./ipc";

describe("invoke", () => {
  it("posts the command and its argument object as one JSON text", async () => {
    const backend = installFakeBackend(() => ({ ok: 1 }));
    await expect(invoke("plugin:dialog|open", { options: { multiple: false } })).resolves.toEqual({
      ok: 1,
    });
    const [message] = backend.postMessage.mock.calls[0];
    expect(typeof message).toBe("string");
    expect(message).toMatch(/^\{"command":"plugin:dialog\|open","args":\{"options":\{"multiple":false\}\},"delivery":\d+\}$/);
  });

  it("sends an empty object when a command has no arguments", async () => {
    const backend = installFakeBackend();
    await invoke("list_persons");
    expect(backend.calls[0].args).toEqual({});
  });

  it("resolves with the parsed result, null for a command without one", async () => {
    installFakeBackend((command) => (command === "list_tags" ? [{ id: "t1", name: "Zoë \u{1F600}" }] : null));
    await expect(invoke("list_tags")).resolves.toEqual([{ id: "t1", name: "Zoë \u{1F600}" }]);
    await expect(invoke("delete_tag", { id: "t1" })).resolves.toBeNull();
  });

  it("takes a result the window layer delivered ahead of its answer", async () => {
    const rows = [{ id: "p1", firstName: "Zoë" }];
    const postMessage = vi.fn(async () => {
      window.__LUMEVRIN_IPC__!.deliver([7, rows]);
      return "#7";
    });
    vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage } } });
    await expect(invoke("list_persons")).resolves.toBe(rows);
    // Taken once: the bridge keeps nothing behind.
    expect(() => ipcBridge().take(7)).toThrow();
  });

  it("puts a list delivered in pieces back together", async () => {
    const postMessage = vi.fn(async () => {
      const bridge = window.__LUMEVRIN_IPC__!;
      bridge.part([8, [{ id: "a" }, { id: "b" }]]);
      bridge.part([8, [{ id: "c" }]]);
      // Pieces of a call that failed are dropped.
      bridge.part([9, [{ id: "x" }]]);
      bridge.drop(9);
      return "#8";
    });
    vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage } } });
    await expect(invoke("list_persons")).resolves.toEqual([{ id: "a" }, { id: "b" }, { id: "c" }]);
    expect(() => ipcBridge().take(9)).toThrow();
  });

  it("hands a list's first piece on before the list is whole, to its own call only", async () => {
    let release = () => {};
    const whole = new Promise<void>((resolve) => (release = resolve));
    const backend = installFakeBackend((command) =>
      command === "list_persons" ? new ListInPieces([{ id: "a" }], [{ id: "b" }], whole) : [{ id: "t" }],
    );
    const firstRows = vi.fn();
    const list = invoke("list_persons", undefined, { onFirstRows: firstRows });
    const tags = invoke("list_tags", undefined, { onFirstRows: firstRows });
    await expect(tags).resolves.toEqual([{ id: "t" }]);
    await vi.waitFor(() => expect(firstRows).toHaveBeenCalledWith([{ id: "a" }]));
    release();
    await expect(list).resolves.toEqual([{ id: "a" }, { id: "b" }]);
    expect(firstRows).toHaveBeenCalledTimes(1);
    const deliveries = backend.calls.map((call) => JSON.parse(call.body as string).delivery);
    expect(new Set(deliveries).size).toBe(2);
  });

  it("rejects an answer whose result was never delivered", async () => {
    vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage: vi.fn().mockResolvedValue("#99") } } });
    await expect(invoke("list_persons")).rejects.toBe("the reply 99 was not delivered");
  });

  it("rejects with the error value of a failed command, unchanged", async () => {
    installFakeBackend(() => {
      throw new CommandError("db lock poisoned");
    });
    await expect(invoke("list_persons")).rejects.toBe("db lock poisoned");
  });

  it("rejects with the message text when the engine itself refuses the message", async () => {
    const postMessage = vi.fn().mockRejectedValue(new TypeError("Type error"));
    vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage } } });
    await expect(invoke("list_persons")).rejects.toBe("Type error");
  });

  it("rejects when the page runs outside the window layer", async () => {
    vi.stubGlobal("webkit", undefined);
    await expect(invoke("list_persons")).rejects.toBe("the window layer's IPC handler is missing");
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
