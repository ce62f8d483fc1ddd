/**
 * Transport between the page and the window layer.
 *
 * A call is one script message to the window layer's handler
 * (`window.webkit.messageHandlers.ipc`): the text {"command", "args",
 * "delivery"}. The answer is the command's JSON result as text; a failed call
 * rejects with an error whose message is the JSON error value (for this
 * program, a string). The layer reads text only.
 *
 * `delivery` is a number the client registers with the bridge before it
 * sends the call. A large result comes ahead of its answer under that number:
 * a long list as `__LUMEVRIN_IPC__.part([<id>, [<rows>]])` scripts of whole
 * rows, sent while the command is still writing the list (the engine parses
 * each while it reads the script, one task each), an object holding a long
 * list as that list's pieces, `__LUMEVRIN_IPC__.part([<id>, [<rows>],
 * <member>])`, and then the object with the rows after the last piece in that
 * member, any other large result as one
 * `__LUMEVRIN_IPC__.deliver([<id>, <result>])`; the window layer then
 * answers "#<id>:<number of scripts>" and the client takes the result from
 * the bridge once that many came. A JSON text never begins with "#". The
 * bridge keeps a delivered result until its call takes it, and ignores one
 * for a number it never registered (one sent to the page this page
 * replaced).
 *
 * Channels: a channel placed in an argument object serialises as
 * "__CHANNEL__:<id>". The window layer delivers each message by evaluating
 * `window.__LUMEVRIN_IPC__.dispatch(<id>, <message as JSON>)`, in the order
 * the back end sent them.
 */

import { reportListMemory } from "./listMemory";
import transport from "./transport.json";

export type IpcArgs = Record<string, unknown>;

export const IPC_HANDLER = "ipc";
// The transport's names and sizes have one source, shared with the window layer's build:
// transport.json. The bridge's global and method names below are checked against it by the tests.
export const CHANNEL_PREFIX = transport.channelPrefix;
export const DELIVERY_MARKER = transport.deliveryMarker;

type ChannelCallback = (message: unknown) => void;

export interface LumevrinIpc {
  registerChannel(callback: ChannelCallback): number;
  unregisterChannel(id: number): void;
  dispatch(id: number, message: unknown): void;
  /** Registers a call's number before the call is sent: only then is its result kept. */
  expect(id: number): void;
  deliver(delivery: [number, unknown]): void;
  /** Rows of a long list: the result itself, or the named member of the object delivered last. */
  part(piece: [number, unknown[]] | [number, unknown[], string]): void;
  /**
   * The result delivered under `id` in `scripts` scripts, once; the number is released either way.
   * A long list taken is reported to the engine's collector (listMemory.ts).
   */
  take(id: number, scripts: number): unknown;
  /** Releases a number whose call was answered otherwise. */
  release(id: number): void;
}

/** The window layer's end of the transport, as the engine exposes it to the page. */
export interface IpcMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    __LUMEVRIN_IPC__?: LumevrinIpc;
    webkit?: { messageHandlers?: Record<string, IpcMessageHandler | undefined> };
  }
}

// What came for one call so far: the rows of its lists by member ("" for a list that is the
// result), then the result.
interface Delivered {
  value?: unknown;
  lists: Map<string, unknown[]>;
  scripts: number;
}

function createIpcBridge(): LumevrinIpc {
  const channels = new Map<number, ChannelCallback>();
  const expected = new Set<number>();
  const delivered = new Map<number, Delivered>();
  const receiving = (id: number): Delivered => {
    let held = delivered.get(id);
    if (!held) delivered.set(id, (held = { lists: new Map(), scripts: 0 }));
    return held;
  };
  let nextChannel = 1;
  const release = (id: number) => {
    expected.delete(id);
    delivered.delete(id);
  };
  return {
    registerChannel(callback) {
      const id = nextChannel++;
      channels.set(id, callback);
      return id;
    },
    unregisterChannel(id) {
      channels.delete(id);
    },
    dispatch(id, message) {
      // A message for a released channel has nobody left to hear it.
      channels.get(id)?.(message);
    },
    expect(id) {
      expected.add(id);
    },
    deliver([id, result]) {
      if (!expected.has(id)) return;
      const held = receiving(id);
      // The rows that came in pieces go ahead of those the object holds (no copy of either).
      const object = result as Record<string, unknown[]>;
      for (const [member, rows] of held.lists) {
        for (const row of object[member]) rows.push(row);
        object[member] = rows;
      }
      held.lists.clear();
      held.value = result;
      held.scripts++;
    },
    part([id, rows, member = ""]) {
      if (!expected.has(id)) return;
      const held = receiving(id);
      const list = held.lists.get(member);
      if (list) for (const row of rows) list.push(row);
      else held.lists.set(member, rows);
      held.scripts++;
    },
    take(id, scripts) {
      const held = delivered.get(id);
      release(id);
      // A script that did not run (the page was busy going) leaves a list short: never hand it on.
      if (!held || held.scripts !== scripts) throw `the reply ${id} was not delivered`;
      if (scripts > 1) reportListMemory(scripts);
      return "value" in held ? held.value : held.lists.get("");
    },
    release,
  };
}

/** The page's bridge object, created once and shared by every channel. */
export function ipcBridge(): LumevrinIpc {
  if (!window.__LUMEVRIN_IPC__) window.__LUMEVRIN_IPC__ = createIpcBridge();
  return window.__LUMEVRIN_IPC__;
}

/** A stream of messages from the back end to one handler, for one command call. */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onmessage?: (message: T) => void) {
    this.onmessage = onmessage ?? (() => {});
    this.id = ipcBridge().registerChannel((message) => this.onmessage(message as T));
  }

  close(): void {
    ipcBridge().unregisterChannel(this.id);
  }

  toJSON(): string {
    return CHANNEL_PREFIX + this.id;
  }
}

function parseBody(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    // Not JSON: hand the raw text on so the caller still sees what was said.
    return text;
  }
}

// Each page load numbers its calls from a point of its own, so that a result still on its way to
// a page that has just been reloaded is never taken for one of the new page's calls.
let nextDelivery = 1 + Math.floor(Math.random() * 1e12);

/**
 * Calls a command by name. Resolves with the command's JSON result, rejects
 * with its error value (a string) unchanged. No retry, no time limit.
 */
export async function invoke<T>(command: string, args?: IpcArgs): Promise<T> {
  const handler = window.webkit?.messageHandlers?.[IPC_HANDLER];
  if (!handler) throw "the window layer's IPC handler is missing";
  const bridge = ipcBridge();
  const delivery = nextDelivery++;
  bridge.expect(delivery);
  let reply: unknown;
  try {
    reply = await handler.postMessage(JSON.stringify({ command, args: args ?? {}, delivery }));
  } catch (error) {
    bridge.release(delivery);
    throw parseBody(error instanceof Error ? error.message : String(error));
  }
  const marker = `${DELIVERY_MARKER}${delivery}:`;
  if (typeof reply === "string" && reply.startsWith(marker)) return bridge.take(delivery, Number(reply.slice(marker.length))) as T;
  bridge.release(delivery);
  if (typeof reply !== "string" || reply === "") return null as T;
  return JSON.parse(reply) as T;
}
