import clsx from "clsx";
import type { ReactNode } from "react";
import type { Tone } from "../lib/status";

const TONE_CLASSES: Record<Tone, string> = {
  slate: "bg-slate-100 text-slate-700",
  blue: "bg-blue-100 text-blue-700",
  green: "bg-green-100 text-green-700",
  amber: "bg-amber-100 text-amber-800",
  red: "bg-red-100 text-red-700",
  violet: "bg-violet-100 text-violet-700",
};

export interface BadgeProps {
  children: ReactNode;
  tone?: Tone;
}

export function Badge({ children, tone = "slate" }: BadgeProps) {
  return <span className={clsx("badge", TONE_CLASSES[tone] ?? TONE_CLASSES.slate)}>{children}</span>;
}
