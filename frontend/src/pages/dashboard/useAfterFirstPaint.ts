import { useEffect, useState } from "react";

/**
 * False until the frame after the component's first render has been painted.
 * Work that only fills in the lower part of the page waits for it, so the
 * figures at the top are on screen before the long lists and the action list
 * of the strip take the page's thread.
 */
export function useAfterFirstPaint(): boolean {
  const [painted, setPainted] = useState(false);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setPainted(true), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer !== undefined) clearTimeout(timer);
    };
  }, []);
  return painted;
}
