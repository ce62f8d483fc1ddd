import { useEffect, useState } from "react";

/**
 * How many of `total` parts to draw: none in the first frame after the mount, then one more in
 * each frame, so that no single frame holds the page for the drawing of them all.
 */
export function useFrameByFrame(total: number): number {
  const [count, setCount] = useState(0);
  useEffect(() => {
    if (count >= total) return;
    const frame = requestAnimationFrame(() => setCount((drawn) => drawn + 1));
    return () => cancelAnimationFrame(frame);
  }, [count, total]);
  return count;
}
