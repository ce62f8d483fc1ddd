import type { Editor } from "@tiptap/react";

/**
 * Asks for the address of the link at the selection with the page's prompt:
 * cancelling changes nothing, an empty answer removes the whole link, any
 * other answer links the selection (the link extension refuses addresses
 * whose scheme it does not allow).
 */
export function promptForLink(editor: Editor): void {
  const previous = editor.getAttributes("link").href as string | undefined;
  const answer = window.prompt("URL", previous || "https://");
  if (answer === null) return;
  const chain = editor.chain().focus().extendMarkRange("link");
  if (answer === "") chain.unsetLink().run();
  else chain.setLink({ href: answer, target: "_blank" }).run();
}
