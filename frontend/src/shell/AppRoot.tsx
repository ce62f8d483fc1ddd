import { CreateShortcutProvider } from "../search/createShortcut";
import { AppShell } from "./AppShell";

export function AppRoot() {
  return (
    <CreateShortcutProvider>
      <AppShell />
    </CreateShortcutProvider>
  );
}
