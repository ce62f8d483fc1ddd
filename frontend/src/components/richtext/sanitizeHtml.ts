import DOMPurify from "dompurify";

let installed = false;

/**
 * Every link that opens a new window gets rel "noopener noreferrer", so the
 * opened page cannot reach back into this one. Installed once, for every
 * sanitising of the front end.
 */
export function installSanitizerRules(): void {
  if (installed) return;
  installed = true;
  DOMPurify.addHook("afterSanitizeAttributes", (node) => {
    if (node.tagName === "A" && node.getAttribute("target") === "_blank") {
      node.setAttribute("rel", "noopener noreferrer");
    }
  });
}

/**
 * Stored rich text made safe to show: scripts, handlers and script addresses
 * removed; links keep their target (the default profile drops it). The front
 * end's one way to sanitise. The target is asked for here rather than with
 * DOMPurify.setConfig, which would make DOMPurify ignore any configuration
 * passed to a later call.
 */
export function sanitizeHtml(html: string): string {
  installSanitizerRules();
  return DOMPurify.sanitize(html, { ADD_ATTR: ["target"] });
}
