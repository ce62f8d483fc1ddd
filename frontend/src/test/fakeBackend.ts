import { vi } from "vitest";

export interface RecordedCall {
  command: string;
  args: Record<string, unknown>;
  body: unknown;
}

export type Handler = (command: string, args: Record<string, unknown>) => unknown;

/** Thrown by a handler to make the fake window layer answer with an error status. */
export class CommandError {
  constructor(readonly value: unknown) {}
}

/**
 * Replaces fetch with a fake window layer: it decodes the command from the
 * ipc:// address and the arguments from the string body, asks `handler`, and
 * answers 200 with the JSON result or 400 with the JSON error value.
 */
export function installFakeBackend(handler: Handler = () => null) {
  const calls: RecordedCall[] = [];
  const fetchMock = vi.fn(async (url: string, init: RequestInit) => {
    const command = decodeURIComponent(String(url).replace("ipc://localhost/", ""));
    const args = JSON.parse(init.body as string) as Record<string, unknown>;
    calls.push({ command, args, body: init.body });
    try {
      const result = await handler(command, args);
      return { status: 200, text: async () => JSON.stringify(result ?? null) };
    } catch (error) {
      if (error instanceof CommandError) {
        return { status: 400, text: async () => JSON.stringify(error.value) };
      }
      throw error;
    }
  });
  vi.stubGlobal("fetch", fetchMock);
  return {
    calls,
    fetchMock,
    commands: () => calls.map((call) => call.command),
  };
}

/** What the fake window layer answers, by command: a function of the call's arguments. */
export type Answers = Record<string, (args: Record<string, unknown>) => unknown>;

/** A fake window layer answering each command from its entry in `answers`, and null to any other. */
export function installAnswers(answers: Answers) {
  return installFakeBackend((command, args) => answers[command]?.(args) ?? null);
}
