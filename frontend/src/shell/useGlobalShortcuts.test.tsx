import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { describe, expect, it, vi } from "vitest";
import { CreateShortcutProvider, useRegisterCreate } from "../components/createShortcut";
import { CLOSE_MODAL_EVENT } from "../lib/events";
import { installFakeBackend } from "../test/fakeBackend";
import { renderAt } from "../test/renderApp";
import { useGlobalShortcuts } from "./useGlobalShortcuts";

function ListPage({ onCreate }: { onCreate: () => void }) {
  useRegisterCreate(onCreate);
  return <input aria-label="nom" />;
}

function Harness({ showList, onCreate }: { showList: boolean; onCreate: () => void }) {
  const search = useRef<HTMLInputElement>(null);
  const [listShown, setListShown] = useState(showList);
  const navigate = useNavigate();
  const focusSearch = useCallback(() => search.current?.focus(), []);
  useGlobalShortcuts(focusSearch);
  return (
    <>
      <input ref={search} aria-label="recherche" />
      <button
        onClick={() => {
          setListShown(false);
          navigate("/people/p1");
        }}
      >
        ouvrir p1
      </button>
      {listShown ? <ListPage onCreate={onCreate} /> : null}
    </>
  );
}

function renderHarness(path: string, showList: boolean, onCreate: () => void) {
  return renderAt(
    path,
    <CreateShortcutProvider>
      <Harness showList={showList} onCreate={onCreate} />
    </CreateShortcutProvider>,
  );
}

describe("keyboard shortcuts", () => {
  it("Ctrl+N on a list page starts creating, but not while typing in a field", async () => {
    installFakeBackend();
    const onCreate = vi.fn();
    renderHarness("/people", true, onCreate);
    await userEvent.click(screen.getByLabelText("nom"));
    await userEvent.keyboard("{Control>}n{/Control}");
    expect(onCreate).not.toHaveBeenCalled();
    (document.activeElement as HTMLElement).blur();
    await userEvent.keyboard("{Control>}n{/Control}");
    expect(onCreate).toHaveBeenCalledTimes(1);
    await userEvent.keyboard("{Control>}N{/Control}");
    expect(onCreate).toHaveBeenCalledTimes(1);
  });

  it("Ctrl+N does nothing on a detail page below a list", async () => {
    installFakeBackend();
    const onCreate = vi.fn();
    renderHarness("/people", true, onCreate);
    await userEvent.click(screen.getByRole("button", { name: "ouvrir p1" }));
    expect(window.location.pathname).toBe("/people/p1");
    (document.activeElement as HTMLElement).blur();
    await userEvent.keyboard("{Control>}n{/Control}");
    expect(onCreate).not.toHaveBeenCalled();
  });

  it("Escape asks every listener to close, wherever the focus is", async () => {
    installFakeBackend();
    const onClose = vi.fn();
    document.addEventListener(CLOSE_MODAL_EVENT, onClose);
    renderHarness("/", false, () => {});
    await userEvent.click(screen.getByLabelText("recherche"));
    await userEvent.keyboard("{Escape}");
    document.removeEventListener(CLOSE_MODAL_EVENT, onClose);
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
  });
});
