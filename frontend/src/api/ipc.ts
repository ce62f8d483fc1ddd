/**
 * Transport between the page and the window layer.
 *
 * A call is one script message to the window layer's handler
 * (`window.webkit.messageHandlers.ipc`): the text {"command", "args"}. The
 * reply is the command's JSON result as text, in one transfer whatever its
 * size; a failed call rejects with an error whose message is the JSON error
 * value (for this program, a string). The layer reads text only.
 *
 * Each call carries a number of the client's own, `delivery`. A large reply
 * comes ahead of its answer under that number: the window layer runs
 * `__LUMEVRIN_IPC__.deliver([<id>, <result>])` in the page (the engine parses
 * the result while it reads the script), or, for a long list, one
 * `__LUMEVRIN_IPC__.part([<id>, [<rows>]])` per piece while the command still
 * writes the next, and then answers the message with "#<id>"; the client takes
 * the result from the bridge. A JSON text never begins with "#". A call that
 * fails after some pieces is followed by `__LUMEVRIN_IPC__.drop(<id>)`. A
 * caller may ask for a list's first piece as soon as it is there
 * (`onFirstRows`), to draw the first rows before the list is whole.
 *
 * Channels: a channel placed in an argument object serialises as
 * "__CHANNEL__:<id>". The window layer delivers each message by evaluating
 * `window.__LUMEVRIN_IPC__.dispatch(<id>, <message as JSON>)`, in the order
 * the back end sent them.
 */

export type IpcArgs = Record<string, unknown>;

export const IPC_HANDLER = "ipc";
export const CHANNEL_PREFIX = "__CHANNEL__:";
export const DELIVERY_MARKER = "#";

type ChannelCallback = (message: unknown) => void;

export interface LumevrinIpc {
  registerChannel(callback: ChannelCallback): number;
  unregisterChannel(id: number): void;
  dispatch(id: number, message: unknown): void;
  deliver(delivery: [number, unknown]): void;
  part(piece: [number, unknown[]]): void;
  drop(id: number): void;
  take(id: number): unknown;
  /** Hands the first piece of the list delivered under `id` to `listener`, once. */
  onFirstPiece(id: number, listener: (rows: unknown[]) => void): () => void;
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

/** Delivered results are taken at once; a few left behind by a reloading page are dropped. */
const MAX_HELD_DELIVERIES = 16;

function createIpcBridge(): LumevrinIpc {
  const channels = new Map<number, ChannelCallback>();
  const delivered = new Map<number, unknown>();
  const firstPieceListeners = new Map<number, (rows: unknown[]) => void>();
  let nextId = 1;
  const hold = (id: number, result: unknown) => {
    delivered.set(id, result);
    if (delivered.size > MAX_HELD_DELIVERIES) delivered.delete(delivered.keys().next().value as number);
  };
  return {
    registerChannel(callback) {
      const id = nextId++;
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
    deliver([id, result]) {
      hold(id, result);
    },
    part([id, rows]) {
      const held = delivered.get(id);
      if (Array.isArray(held)) {
        for (const row of rows) held.push(row);
        return;
      }
      // The listener keeps the piece as it is; the list grows in a copy.
      hold(id, [...rows]);
      const listener = firstPieceListeners.get(id);
      firstPieceListeners.delete(id);
      listener?.(rows);
    },
    onFirstPiece(id, listener) {
      firstPieceListeners.set(id, listener);
      return () => firstPieceListeners.delete(id);
    },
    drop(id) {
      delivered.delete(id);
    },
    take(id) {
      if (!delivered.has(id)) throw `the reply ${id} was not delivered`;
      const result = delivered.get(id);
      delivered.delete(id);
      return result;
    },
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

export interface InvokeOptions {
  /** For a list: its first rows, as soon as they are there, before the whole list. */
  onFirstRows?: (rows: unknown[]) => void;
}

// Each page load numbers its calls from a point of its own, so that the pieces of a list still
// on their way to a page that has just been reloaded never join a call of the new page.
let nextDelivery = 1 + Math.floor(Math.random() * 1e12);

/**
 * Calls a command by name. Resolves with the command's JSON result, rejects
 * with its error value (a string) unchanged. No retry, no time limit.
 */
export async function invoke<T>(command: string, args?: IpcArgs, options: InvokeOptions = {}): Promise<T> {
  const handler = window.webkit?.messageHandlers?.[IPC_HANDLER];
  if (!handler) throw "the window layer's IPC handler is missing";
  const bridge = ipcBridge();
  const delivery = nextDelivery++;
  const stopListening = options.onFirstRows ? bridge.onFirstPiece(delivery, options.onFirstRows) : () => {};
  let reply: unknown;
  try {
    reply = await handler.postMessage(JSON.stringify({ command, args: args ?? {}, delivery }));
  } catch (error) {
    throw parseBody(error instanceof Error ? error.message : String(error));
  } finally {
    stopListening();
  }
  if (typeof reply !== "string" || reply === "") return null as T;
  return (reply.startsWith(DELIVERY_MARKER) ? bridge.take(Number(reply.slice(1))) : JSON.parse(reply)) as T;
}
