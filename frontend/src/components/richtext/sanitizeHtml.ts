import DOMPurify from "dompurify";

let installed = false;

/**
 * Links keep their target (the default profile drops it), and every link that
 * opens a new window gets rel "noopener noreferrer" so the opened page cannot
 * reach back into this one. Installed once for every sanitising of the front end.
 */
export function installSanitizerRules(): void {
  if (installed) return;
  installed = true;
  DOMPurify.setConfig({ ADD_ATTR: ["target"] });
  DOMPurify.addHook("afterSanitizeAttributes", (node) => {
    if (node.tagName === "A" && node.getAttribute("target") === "_blank") {
      node.setAttribute("rel", "noopener noreferrer");
    }
  });
}

/** Stored rich text made safe to show: scripts, handlers and script addresses removed. */
export function sanitizeHtml(html: string): string {
  installSanitizerRules();
  return DOMPurify.sanitize(html);
}
