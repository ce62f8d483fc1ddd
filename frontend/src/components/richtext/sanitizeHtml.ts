import DOMPurify from "dompurify";

let installed = false;

/** The inline styles the editor writes: text colour, highlight, alignment. */
const KEPT_STYLE_PROPERTIES = new Set(["color", "background-color", "text-align"]);

/**
 * The declarations of an inline style that only colour or align text. A stored
 * text comes from anywhere (an import, another program): a `position`, a size
 * or a layer order would let it cover the window and take its clicks. The
 * declarations kept are written as they were.
 */
export function keptStyle(style: string): string {
  return style
    .split(";")
    .filter((declaration) => {
      const colon = declaration.indexOf(":");
      return colon > 0 && KEPT_STYLE_PROPERTIES.has(declaration.slice(0, colon).trim().toLowerCase());
    })
    .map((declaration) => declaration.trim())
    .join("; ");
}

/**
 * Every link that opens a new window gets rel "noopener noreferrer", so the
 * opened page cannot reach back into this one, and inline styles keep only
 * what colours or aligns text. Installed once, for every sanitising of the
 * front end.
 */
export function installSanitizerRules(): void {
  if (installed) return;
  installed = true;
  DOMPurify.addHook("afterSanitizeAttributes", (node) => {
    if (node.tagName === "A" && node.getAttribute("target") === "_blank") {
      node.setAttribute("rel", "noopener noreferrer");
    }
    // An open dialog is drawn in the top layer, over the whole window.
    if (node.tagName === "DIALOG") node.removeAttribute("open");
    const style = node.getAttribute("style");
    if (style !== null) {
      const kept = keptStyle(style);
      if (kept) node.setAttribute("style", kept);
      else node.removeAttribute("style");
    }
  });
}

/**
 * What lifts an element into the top layer, over the whole window: a popover
 * and the buttons that open one.
 */
const TOP_LAYER_ATTRIBUTES = ["popover", "popovertarget", "popovertargetaction"];

/**
 * Stored rich text made safe to show: scripts, handlers and script addresses
 * removed; links keep their target (the default profile drops it); classes
 * go, so a stored text cannot borrow the program's own layout classes, and
 * nothing of it reaches the top layer (popovers, an open dialog). The
 * front end's one way to sanitise. The options are passed here rather than
 * with DOMPurify.setConfig, which would make DOMPurify ignore any
 * configuration passed to a later call.
 */
export function sanitizeHtml(html: string): string {
  installSanitizerRules();
  return DOMPurify.sanitize(html, { ADD_ATTR: ["target"], FORBID_ATTR: ["class", ...TOP_LAYER_ATTRIBUTES] });
}
