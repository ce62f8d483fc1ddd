// Stand-in until the sanitising rich-text view is built.
export function RichTextView({ html }: { html?: string | null }) {
  return <div>{html ? html : "-"}</div>;
}
