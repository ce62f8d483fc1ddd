import { Pencil, Trash2 } from "lucide-react";
import { useLayoutEffect, useRef, type CSSProperties } from "react";

// A table draws the same few icons in every row. An SVG element costs the engine far more to
// insert than a box, so each Lucide icon is drawn once, hidden, its markup becomes an image in a
// style sheet variable, and a row icon is a box in the text colour masked with that image.
const ROW_ICONS = { edit: Pencil, delete: Trash2 } as const;

export type RowIconName = keyof typeof ROW_ICONS;

const imageVariable = (name: string) => `--row-icon-${name}`;

// The variables are set on the document once per page load.
let imagesSet = false;

/** Turns the row icons into images, once; put it beside the rows that show them. */
export function RowIconDefs() {
  const holder = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    if (imagesSet || !holder.current) return;
    const serializer = new XMLSerializer();
    for (const svg of holder.current.querySelectorAll<SVGSVGElement>("svg[data-row-icon]")) {
      const markup = encodeURIComponent(serializer.serializeToString(svg));
      document.documentElement.style.setProperty(
        imageVariable(svg.dataset.rowIcon ?? ""),
        `url("data:image/svg+xml,${markup}")`,
      );
    }
    imagesSet = true;
  }, []);
  if (imagesSet) return null;
  return (
    <span ref={holder} hidden>
      {Object.entries(ROW_ICONS).map(([name, Icon]) => (
        <Icon key={name} data-row-icon={name} />
      ))}
    </span>
  );
}

/** A row icon, 16 pixels square, in the text colour. */
export function RowIcon({ name }: { name: RowIconName }) {
  const style = { "--row-icon": `var(${imageVariable(name)})` } as CSSProperties;
  return <span aria-hidden="true" className="row-icon" style={style} />;
}
