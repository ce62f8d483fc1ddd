import { CreateShortcutProvider } from "../components/createShortcut";
import { AppShell } from "./AppShell";

export function AppRoot() {
  return (
    <CreateShortcutProvider>
      <AppShell />
    </CreateShortcutProvider>
  );
}
