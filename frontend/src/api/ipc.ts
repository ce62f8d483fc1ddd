/**
 * Transport between the page and the window layer.
 *
 * A call is a POST of the JSON argument object to ipc://localhost/<command>.
 * The body is always a string: a Blob or FormData body crashes the web
 * engine inside its body read. Status 200 carries the JSON result; any other
 * status carries the JSON error value (for this program, a string).
 *
 * Channels: a channel placed in an argument object serialises as
 * "__CHANNEL__:<id>". The window layer delivers each message by evaluating
 * `window.__LUMEVRIN_IPC__.dispatch(<id>, <message as JSON>)`, in the order
 * the back end sent them.
 */

export type IpcArgs = Record<string, unknown>;

export const IPC_BASE = "ipc://localhost/";
export const CHANNEL_PREFIX = "__CHANNEL__:";

type ChannelCallback = (message: unknown) => void;

export interface LumevrinIpc {
  registerChannel(callback: ChannelCallback): number;
  unregisterChannel(id: number): void;
  dispatch(id: number, message: unknown): void;
}

declare global {
  interface Window {
    __LUMEVRIN_IPC__?: LumevrinIpc;
  }
}

function createIpcBridge(): LumevrinIpc {
  const channels = new Map<number, ChannelCallback>();
  let nextId = 1;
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

/**
 * Calls a command by name. Resolves with the command's JSON result, rejects
 * with its error value (a string) unchanged. No retry, no time limit.
 */
export async function invoke<T>(command: string, args?: IpcArgs): Promise<T> {
  let response: Response;
  let text: string;
  try {
    response = await fetch(IPC_BASE + encodeURIComponent(command), {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(args ?? {}),
    });
    text = await response.text();
  } catch (error) {
    throw error instanceof Error ? error.message : String(error);
  }
  if (response.status !== 200) throw parseBody(text);
  return (text === "" ? null : JSON.parse(text)) as T;
}
