import type { Extensions } from "@tiptap/react";
import { Placeholder } from "@tiptap/extension-placeholder";
import { Table, TableCell, TableHeader, TableRow } from "@tiptap/extension-table";
import { TextAlign } from "@tiptap/extension-text-align";
import { Color, TextStyle } from "@tiptap/extension-text-style";
import StarterKit from "@tiptap/starter-kit";

/** The extensions of every rich-text editor, each present once. */
export function editorExtensions(placeholder: string): Extensions {
  return [
    // A click on a link inside the editor places the cursor; the view opens links.
    StarterKit.configure({ link: { openOnClick: false } }),
    TextAlign.configure({ types: ["heading", "paragraph"] }),
    TextStyle,
    Color,
    Table.configure({ resizable: false }),
    TableRow,
    TableHeader,
    TableCell,
    Placeholder.configure({ placeholder }),
  ];
}

/** What the owner receives: the empty text for an empty document. */
export function reportedHtml(html: string): string {
  return html === "<p></p>" ? "" : html;
}
