import { useMemo } from "react";
import { sanitizeHtml } from "./sanitizeHtml";

export interface RichTextViewProps {
  html?: string | null;
}

/**
 * A stored rich text, sanitised; "-" when there is none. Paint containment
 * clips the text to its card and makes the card the frame of anything placed
 * "fixed" inside it.
 */
export function RichTextView({ html }: RichTextViewProps) {
  const safe = useMemo(() => (html ? sanitizeHtml(html) : ""), [html]);
  if (!html) return <span className="text-slate-400">-</span>;
  return <div className="prose prose-sm max-w-none [contain:paint]" dangerouslySetInnerHTML={{ __html: safe }} />;
}
