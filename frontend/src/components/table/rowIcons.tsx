import { Pencil, Trash2 } from "lucide-react";

// Lucide works out each icon's attributes on every render. A table draws the same few icons in
// every row, so each is drawn once, hidden, by `RowIconDefs`, and a row shows it by reference:
// two light elements per icon instead of a whole icon, which is what makes a long page's first
// rows appear sooner.
const ROW_ICONS = { edit: Pencil, delete: Trash2 } as const;

export type RowIconName = keyof typeof ROW_ICONS;

const iconId = (name: RowIconName) => `row-icon-${name}`;

/** The row icons' drawings, once per table. */
export function RowIconDefs() {
  return (
    <svg aria-hidden="true" width="0" height="0" className="absolute">
      <defs>
        {Object.entries(ROW_ICONS).map(([name, Icon]) => (
          <Icon key={name} id={iconId(name as RowIconName)} />
        ))}
      </defs>
    </svg>
  );
}

/** A row icon, 16 pixels square, in the text colour. */
export function RowIcon({ name }: { name: RowIconName }) {
  return (
    <svg className="h-4 w-4" viewBox="0 0 24 24" aria-hidden="true">
      <use href={`#${iconId(name)}`} />
    </svg>
  );
}
