import clsx from "clsx";
import type { ReactNode } from "react";

export interface ToolbarButtonProps {
  onClick: () => void;
  active?: boolean;
  disabled?: boolean;
  title: string;
  children: ReactNode;
}

/**
 * Acts on mouse-down and cancels its default, so the editor keeps its focus and
 * selection while the command runs.
 */
export function ToolbarButton({ onClick, active = false, disabled = false, title, children }: ToolbarButtonProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active}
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
