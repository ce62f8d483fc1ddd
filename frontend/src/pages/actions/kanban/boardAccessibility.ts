import type { Active, Announcements, Over, ScreenReaderInstructions } from "@dnd-kit/core";
import type { TFunction } from "i18next";
import type { Action } from "../../../api/types";
import { targetColumn } from "./kanbanColumns";

/**
 * What a screen reader is told of a drag on the board, in the interface's language: the drag
 * library's own texts are English only, and their instructions speak of a keyboard drag the
 * board does not have (a card's status changes by keyboard through its form).
 */
export function boardAccessibility(
  t: TFunction,
  shown: Action[],
): { screenReaderInstructions: ScreenReaderInstructions; announcements: Announcements } {
  const title = (active: Active) => String((active.data.current?.action as Action | undefined)?.title ?? active.id);
  const column = (over: Over | null) => {
    const found = over ? targetColumn(String(over.id), shown) : undefined;
    return found ? t(found.labelKey) : undefined;
  };
  const where = (active: Active, over: Over | null, onColumn: string, outside: string) => {
    const label = column(over);
    return label === undefined ? t(outside, { title: title(active) }) : t(onColumn, { title: title(active), column: label });
  };
  return {
    screenReaderInstructions: { draggable: t("assistive.board.instructions") },
    announcements: {
      onDragStart: ({ active }) => t("assistive.board.picked_up", { title: title(active) }),
      onDragOver: ({ active, over }) => where(active, over, "assistive.board.over", "assistive.board.over_none"),
      onDragEnd: ({ active, over }) => where(active, over, "assistive.board.dropped", "assistive.board.dropped_none"),
      onDragCancel: ({ active }) => t("assistive.board.cancelled", { title: title(active) }),
    },
  };
}
