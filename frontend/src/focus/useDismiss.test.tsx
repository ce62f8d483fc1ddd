import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useDismiss } from "./useDismiss";

function Popup({ close, active = true }: { close: () => void; active?: boolean }) {
  const root = useRef<HTMLDivElement>(null);
  useDismiss(root, close, active);
  return (
    <>
      <div ref={root}>
        <input aria-label="box" />
        <button type="button">hit</button>
      </div>
      <button type="button">outside</button>
      <p>blank</p>
    </>
  );
}

const control = (name: string) => screen.getByRole(name === "box" ? "textbox" : "button", { name });

afterEach(() => {
  vi.useRealTimers();
});

describe("useDismiss", () => {
  it.each([
    ["a press inside", () => fireEvent.mouseDown(control("hit")), 0],
    ["a press outside", () => fireEvent.mouseDown(screen.getByText("blank")), 1],
    ["the focus going to another control inside", () => userEvent.tab(), 0],
    ["the focus going outside", () => act(() => control("outside").focus()), 1],
    ["the focus falling to the page", () => act(() => control("box").blur()), 1],
  ])("closes on %s only when it lands outside (%i)", async (_, act_, closes) => {
    const close = vi.fn();
    render(<Popup close={close} />);
    act(() => control("box").focus());
    await act_();
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(close).toHaveBeenCalledTimes(closes);
  });

  it("leaves the popup open when the window loses the focus, and listens only while active", async () => {
    const close = vi.fn();
    const { rerender } = render(<Popup close={close} />);
    const box = control("box");
    act(() => box.focus());
    // The window going to the background: the control keeps the document's focus.
    fireEvent.focusOut(box, { relatedTarget: null });
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(box).toHaveFocus();
    expect(close).not.toHaveBeenCalled();

    rerender(<Popup close={close} active={false} />);
    fireEvent.mouseDown(screen.getByText("blank"));
    act(() => control("outside").focus());
    expect(close).not.toHaveBeenCalled();
  });
});
