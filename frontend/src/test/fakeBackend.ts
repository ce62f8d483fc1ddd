import { vi } from "vitest";

export interface RecordedCall {
  command: string;
  args: Record<string, unknown>;
  body: unknown;
}

export type Handler = (command: string, args: Record<string, unknown>) => unknown;

/** Thrown by a handler to make the fake window layer answer with an error. */
export class CommandError {
  constructor(readonly value: unknown) {}
}

/**
 * Installs a fake window layer behind the page's IPC handler: it reads the
 * command and the arguments from the posted text, asks `handler`, and replies
 * with the JSON result as text, or rejects with an error whose message is the
 * JSON error value, as the real layer does.
 */
export function installFakeBackend(handler: Handler = () => null) {
  const calls: RecordedCall[] = [];
  const postMessage = vi.fn(async (message: unknown) => {
    const { command, args } = JSON.parse(message as string) as {
      command: string;
      args: Record<string, unknown>;
    };
    calls.push({ command, args, body: message });
    try {
      const result = await handler(command, args);
      return JSON.stringify(result ?? null);
    } catch (error) {
      if (error instanceof CommandError) throw new Error(JSON.stringify(error.value));
      throw error;
    }
  });
  vi.stubGlobal("webkit", { messageHandlers: { ipc: { postMessage } } });
  return {
    calls,
    postMessage,
    commands: () => calls.map((call) => call.command),
  };
}

/** What the fake window layer answers, by command: a function of the call's arguments. */
export type Answers = Record<string, (args: Record<string, unknown>) => unknown>;

/** A fake window layer answering each command from its entry in `answers`, and null to any other. */
export function installAnswers(answers: Answers) {
  return installFakeBackend((command, args) => answers[command]?.(args) ?? null);
}
