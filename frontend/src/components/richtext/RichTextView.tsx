import { useMemo } from "react";
import { sanitizeHtml } from "./sanitizeHtml";

export interface RichTextViewProps {
  html?: string | null;
}

/** A stored rich text, sanitised; "-" when there is none. */
export function RichTextView({ html }: RichTextViewProps) {
  const safe = useMemo(() => (html ? sanitizeHtml(html) : ""), [html]);
  if (!html) return <span className="text-slate-400">-</span>;
  return <div className="prose prose-sm max-w-none" dangerouslySetInnerHTML={{ __html: safe }} />;
}
