import clsx from "clsx";
import { LayoutDashboard, List } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { ActionsViewMode } from "./useActionsViewMode";

const BUTTONS = [
  { mode: "list", labelKey: "action.view_list", Icon: List },
  { mode: "kanban", labelKey: "action.view_kanban", Icon: LayoutDashboard },
] as const;

/** Two joined buttons; the one of the current mode is filled. */
export function ViewSwitch({ mode, onChange }: { mode: string; onChange: (mode: ActionsViewMode) => void }) {
  const { t } = useTranslation();
  return (
    <div className="inline-flex overflow-hidden rounded-md border border-lumevrin-300">
      {BUTTONS.map(({ mode: value, labelKey, Icon }) => (
        <button
          key={value}
          type="button"
          title={t(labelKey)}
          aria-pressed={mode === value}
          onClick={() => onChange(value)}
          className={clsx(
            "inline-flex items-center gap-1 px-3 py-2 text-sm",
            mode === value ? "bg-lumevrin-600 text-white" : "bg-white text-lumevrin-700 hover:bg-lumevrin-100",
          )}
        >
          <Icon className="h-4 w-4" />
          {t(labelKey)}
        </button>
      ))}
    </div>
  );
}
