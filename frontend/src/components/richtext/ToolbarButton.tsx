import clsx from "clsx";
import type { ReactNode } from "react";

export interface ToolbarButtonProps {
  onClick: () => void;
  /** A command that holds a state at the selection (bold, a list): a toggle, pressed while active. */
  toggle?: boolean;
  active?: boolean;
  disabled?: boolean;
  title: string;
  children: ReactNode;
}

/**
 * Acts on mouse-down and cancels its default, so the editor keeps its focus and
 * selection while the command runs.
 */
export function ToolbarButton({
  onClick,
  toggle = false,
  active = false,
  disabled = false,
  title,
  children,
}: ToolbarButtonProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      // A one-shot command (a table, undo) is a plain button: a pressed state would read as "off".
      aria-pressed={toggle ? active : undefined}
      disabled={disabled}
      onMouseDown={(event) => {
        event.preventDefault();
        if (!disabled) onClick();
      }}
      className={clsx(
        "rounded p-1 text-sm",
        active ? "bg-lumevrin-100 text-lumevrin-800" : "text-slate-600 hover:bg-slate-100",
        disabled && "pointer-events-none opacity-30",
      )}
    >
      {children}
    </button>
  );
}
