import { useEditorState, type Editor } from "@tiptap/react";
import {
  AlignCenter,
  AlignLeft,
  AlignRight,
  Bold,
  Heading1,
  Heading2,
  Italic,
  Link,
  List,
  ListOrdered,
  Minus,
  Palette,
  Redo,
  Strikethrough,
  Table,
  Underline,
  Undo,
  type LucideIcon,
} from "lucide-react";
import { promptForLink } from "./linkPrompt";
import { ToolbarButton } from "./ToolbarButton";

type Chain = ReturnType<Editor["chain"]>;

interface ToolbarItem {
  title: string;
  icon: LucideIcon;
  /** Highlighted while this holds at the selection; never when absent. */
  active?: (editor: Editor) => boolean;
  /** Applied after the focus has gone back to the editor. */
  command?: (chain: Chain) => Chain;
  /** Disabled while this does not hold. */
  enabled?: (editor: Editor) => boolean;
  run?: (editor: Editor) => void;
}

// The titles are fixed French texts in every interface language.
const LAYOUT: (ToolbarItem | "separator" | "colour")[] = [
  { title: "Titre 1", icon: Heading1, active: (e) => e.isActive("heading", { level: 1 }), command: (c) => c.toggleHeading({ level: 1 }) },
  { title: "Titre 2", icon: Heading2, active: (e) => e.isActive("heading", { level: 2 }), command: (c) => c.toggleHeading({ level: 2 }) },
  "separator",
  { title: "Gras", icon: Bold, active: (e) => e.isActive("bold"), command: (c) => c.toggleBold() },
  { title: "Italique", icon: Italic, active: (e) => e.isActive("italic"), command: (c) => c.toggleItalic() },
  { title: "Souligne", icon: Underline, active: (e) => e.isActive("underline"), command: (c) => c.toggleUnderline() },
  { title: "Barre", icon: Strikethrough, active: (e) => e.isActive("strike"), command: (c) => c.toggleStrike() },
  "separator",
  { title: "Lien", icon: Link, active: (e) => e.isActive("link"), run: promptForLink },
  "separator",
  { title: "Liste a puces", icon: List, active: (e) => e.isActive("bulletList"), command: (c) => c.toggleBulletList() },
  { title: "Liste numerotee", icon: ListOrdered, active: (e) => e.isActive("orderedList"), command: (c) => c.toggleOrderedList() },
  "separator",
  { title: "Aligner a gauche", icon: AlignLeft, active: (e) => e.isActive({ textAlign: "left" }), command: (c) => c.setTextAlign("left") },
  { title: "Centrer", icon: AlignCenter, active: (e) => e.isActive({ textAlign: "center" }), command: (c) => c.setTextAlign("center") },
  { title: "Aligner a droite", icon: AlignRight, active: (e) => e.isActive({ textAlign: "right" }), command: (c) => c.setTextAlign("right") },
  "separator",
  { title: "Tableau", icon: Table, command: (c) => c.insertTable({ rows: 3, cols: 3, withHeaderRow: true }) },
  { title: "Separateur", icon: Minus, command: (c) => c.setHorizontalRule() },
  "separator",
  "colour",
  "separator",
  { title: "Annuler", icon: Undo, command: (c) => c.undo(), enabled: (e) => e.can().undo() },
  { title: "Retablir", icon: Redo, command: (c) => c.redo(), enabled: (e) => e.can().redo() },
];

const ITEMS = LAYOUT.filter((entry): entry is ToolbarItem => typeof entry === "object");

function Separator() {
  return <span aria-hidden className="mx-1 h-5 w-px bg-slate-200" />;
}

function ColourInput({ editor }: { editor: Editor }) {
  const title = "Couleur du texte";
  return (
    <label title={title} className="relative cursor-pointer rounded p-1 text-sm text-slate-600 hover:bg-slate-100">
      <Palette size={16} />
      <input
        type="color"
        aria-label={title}
        className="absolute inset-0 h-full w-full cursor-pointer opacity-0"
        onInput={(event) => editor.chain().focus().setColor(event.currentTarget.value).run()}
      />
    </label>
  );
}

export interface EditorToolbarProps {
  editor: Editor;
}

interface ItemState {
  active: boolean;
  enabled: boolean;
}

const sameStates = (a: ItemState[], b: ItemState[] | null) =>
  b !== null && a.every((state, index) => state.active === b[index].active && state.enabled === b[index].enabled);

export function EditorToolbar({ editor }: EditorToolbarProps) {
  // Follows the selection as the user moves and types; redraws only when a highlight or an
  // enabled state changes.
  const states = useEditorState({
    editor,
    selector: ({ editor: current }): ItemState[] =>
      ITEMS.map((item) => ({ active: item.active?.(current) ?? false, enabled: item.enabled?.(current) ?? true })),
    equalityFn: sameStates,
  });

  return (
    <div className="flex flex-wrap items-center gap-0.5 rounded-t-md border-b border-slate-200 bg-slate-50 px-2 py-1.5">
      {LAYOUT.map((entry, position) => {
        if (entry === "separator") return <Separator key={position} />;
        if (entry === "colour") return <ColourInput key={position} editor={editor} />;
        const state = states[ITEMS.indexOf(entry)];
        const Icon = entry.icon;
        return (
          <ToolbarButton
            key={position}
            title={entry.title}
            toggle={entry.active !== undefined}
            active={state.active}
            disabled={!state.enabled}
            onClick={() => {
              if (entry.run) entry.run(editor);
              else entry.command?.(editor.chain().focus()).run();
            }}
          >
            <Icon size={16} />
          </ToolbarButton>
        );
      })}
    </div>
  );
}
