import { describe, expect, it, vi } from "vitest";
import { CommandError, installFakeBackend } from "../test/fakeBackend";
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

  /** A window layer that delivers every result ahead of its answer, as it does a large one. */
  function installDeliveringBackend(result: (command: string) => unknown) {
    const postMessage = vi.fn(async (message: string) => {
      const { command, delivery } = JSON.parse(message) as { command: string; delivery: number };
      await new Promise((resolve) => setTimeout(resolve, Math.random() * 5));
      const value = result(command);
      let scripts = 0;
      if (!Array.isArray(value)) {
        // An object's lists of more than two rows in pieces of two, each its own task, the rows
        // after the last piece left in the object.
        const rest = { ...(value as Record<string, unknown>) };
        for (const [member, list] of Object.entries(rest)) {
          if (!Array.isArray(list) || list.length <= 2) continue;
          let from = 0;
          for (; from + 2 < list.length; from += 2) {
            await new Promise((resolve) => setTimeout(resolve, 0));
            window.__LUMEVRIN_IPC__!.part([delivery, list.slice(from, from + 2), member]);
            scripts++;
          }
          rest[member] = list.slice(from);
        }
        window.__LUMEVRIN_IPC__!.deliver([delivery, rest]);
        return `#${delivery}:${scripts + 1}`;
      }
      // A list in pieces of two rows, each its own task.
      for (let from = 0; from < value.length; from += 2) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        window.__LUMEVRIN_IPC__!.part([delivery, value.slice(from, from + 2)]);
        scripts++;
      }
      return `#${delivery}:${scripts}`;
    });
    vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage } } });
    return postMessage;
  }

  it("takes a result delivered ahead of its answer, once", async () => {
    const rows = [{ id: "p1", firstName: "Zoë" }];
    const postMessage = installDeliveringBackend(() => rows);
    await expect(invoke("list_persons")).resolves.toEqual(rows);
    const { delivery } = JSON.parse(postMessage.mock.calls[0][0]) as { delivery: number };
    expect(() => ipcBridge().take(delivery, 1)).toThrow();
  });

  it("keeps every delivered result until its own call takes it, however many are in flight", async () => {
    const rows = (command: string, count: number) => Array.from({ length: count }, (_, i) => `${command} ${i}`);
    // Lists, and objects whose long lists come in pieces, interleaved.
    const result = (command: string) =>
      command.startsWith("list_")
        ? rows(command, 100)
        : { count: 3, overdue: rows(command, 7), upcoming: rows(`${command} soon`, 5), short: ["x"], none: [] };
    installDeliveringBackend(result);
    const commands = Array.from({ length: 50 }, (_, i) => (i % 2 ? `list_${i}` : `stats_${i}`));
    const replies = await Promise.all(commands.map((command) => invoke(command)));
    replies.forEach((reply, i) => expect(reply).toEqual(result(commands[i])));
  });

  it("ignores a result under a number not registered yet, and rejects a call whose result never came", async () => {
    const postMessage = vi.fn(async (message: string) => {
      const { delivery } = JSON.parse(message) as { delivery: number };
      // A result under the next call's number, as a replaced page's call may have had it; none
      // for this call.
      window.__LUMEVRIN_IPC__!.part([delivery + 1, ["old"]]);
      return `#${delivery}:1`;
    });
    vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage } } });
    await expect(invoke("list_persons")).rejects.toMatch(/^the reply \d+ was not delivered$/);
    await expect(invoke("list_persons")).rejects.toMatch(/^the reply \d+ was not delivered$/);
  });

  it("rejects a list that came short of the scripts the answer counts", async () => {
    const postMessage = vi.fn(async (message: string) => {
      const { delivery } = JSON.parse(message) as { delivery: number };
      window.__LUMEVRIN_IPC__!.part([delivery, [{ id: "a" }]]);
      return `#${delivery}:2`;
    });
    vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage } } });
    await expect(invoke("list_persons")).rejects.toMatch(/^the reply \d+ was not delivered$/);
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

describe("the transport's names", () => {
  it("are the ones the window layer is built with", async () => {
    const transport = (await import("./transport.json")).default;
    const bridge = ipcBridge();
    expect((window as unknown as Record<string, unknown>)[transport.bridge]).toBe(bridge);
    for (const call of [transport.partCall, transport.deliverCall, transport.dispatchCall]) {
      expect(typeof (bridge as unknown as Record<string, unknown>)[call]).toBe("function");
    }
  });
});
