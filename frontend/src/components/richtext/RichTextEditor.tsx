// Stand-in until the rich-text editor is built; forms already mount it with its final props.
export interface RichTextEditorProps {
  value?: string | null;
  onChange: (html: string) => void;
  placeholder?: string;
  disabled?: boolean;
  minHeight?: string;
}

export function RichTextEditor({ value, onChange, disabled }: RichTextEditorProps) {
  return (
    <textarea value={value ?? ""} disabled={disabled} onChange={(event) => onChange(event.target.value)} />
  );
}
