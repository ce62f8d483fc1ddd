import { EditorContent, useEditor } from "@tiptap/react";
import clsx from "clsx";
import { useEffect, useRef } from "react";
import { EditorToolbar } from "./EditorToolbar";
import { editorExtensions, reportedHtml } from "./editorExtensions";

export interface RichTextEditorProps {
  value?: string | null;
  onChange: (html: string) => void;
  placeholder?: string;
  disabled?: boolean;
  minHeight?: string;
  /**
   * The editable area's name, its field's label or card's title. Given as text: a heading drawn in
   * capitals would lend the name its capitals.
   */
  label?: string;
  /** Takes the focus, at the end of the text, once drawn: the editor was just opened. */
  autoFocus?: boolean;
}

export function RichTextEditor({
  value,
  onChange,
  placeholder = "Ecrire ici...",
  disabled = false,
  minHeight = "120px",
  label,
  autoFocus = false,
}: RichTextEditorProps) {
  // The editor is built once; it reaches the owner's latest callback through this.
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;

  const editor = useEditor({
    extensions: editorExtensions(placeholder),
    content: value ?? "",
    editable: !disabled,
    autofocus: autoFocus ? "end" : false,
    editorProps: { attributes: label ? { "aria-label": label } : {} },
    // The served content policy refuses the style element Tiptap would add;
    // its rules are in the style sheet.
    injectCSS: false,
    onUpdate: ({ editor: changed }) => onChangeRef.current(reportedHtml(changed.getHTML())),
  });

  useEffect(() => {
    editor?.setEditable(!disabled, false);
  }, [editor, disabled]);

  // Follows the owner's value while the user is not writing in the editor, so
  // a reset or a reload shows, and what is being typed is never overwritten.
  useEffect(() => {
    if (!editor || editor.isDestroyed || editor.isFocused) return;
    const wanted = value ?? "";
    if (reportedHtml(editor.getHTML()) === wanted) return;
    const before = editor.state.doc;
    editor.chain().setMeta("addToHistory", false).setContent(wanted, { emitUpdate: false }).run();
    // Only a replacement that changed the document is news to the owner.
    if (!editor.state.doc.eq(before)) onChangeRef.current(reportedHtml(editor.getHTML()));
  });

  return (
    <div
      className={clsx(
        "rounded-md border border-lumevrin-300 shadow-sm focus-within:border-lumevrin-500 focus-within:ring-2 focus-within:ring-lumevrin-300",
        disabled && "opacity-50",
      )}
    >
      {editor && <EditorToolbar editor={editor} />}
      <EditorContent
        editor={editor}
        className="prose prose-sm max-w-none markdown-editor-content"
        style={{ minHeight }}
      />
    </div>
  );
}
