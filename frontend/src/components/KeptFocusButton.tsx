import type { ButtonHTMLAttributes } from "react";

export interface KeptFocusButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "disabled" | "type"> {
  /** Whether a press does nothing for now. */
  unavailable: boolean;
}

/**
 * A button that its own press may leave with nothing to do (the pager's next page at the last
 * one, an update whose download it started). A disabled button would drop the keyboard's focus to
 * the document, and the next Tab would start again at the top of the window: this one keeps the
 * focus, reads as unavailable to assistive technology (`aria-disabled`) and ignores a press.
 * Draw its unavailable look with the `aria-disabled:` variant.
 */
export function KeptFocusButton({ unavailable, onClick, ...rest }: KeptFocusButtonProps) {
  return <button type="button" {...rest} aria-disabled={unavailable} onClick={unavailable ? undefined : onClick} />;
}
