/** The palette of tags created from the picker, in index order. */
export const tagColors = [
  "#6366f1",
  "#8b5cf6",
  "#ec4899",
  "#f97316",
  "#eab308",
  "#22c55e",
  "#06b6d4",
  "#3b82f6",
  "#ef4444",
  "#14b8a6",
] as const;

/** The colour a tag without one is drawn in. */
export const DEFAULT_TAG_COLOR = tagColors[0];

/**
 * The hash behind a new tag's colour. Only the product 32·h is wrapped to a
 * signed 32-bit integer; the subtraction and addition are exact, so h can
 * leave the 32-bit range, and that unwrapped value picks the colour (stored
 * tags were coloured this way, so the rule must not change).
 */
export function tagNameHash(name: string): number {
  let h = 0;
  for (let i = 0; i < name.length; i++) {
    h = name.charCodeAt(i) + (((32 * h) | 0) - h);
  }
  return h;
}

/** The colour of a new tag, derived from its (trimmed) name. */
export function tagColorFor(name: string): string {
  return tagColors[Math.abs(tagNameHash(name)) % tagColors.length];
}
