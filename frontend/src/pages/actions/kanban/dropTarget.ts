import { pointerWithin, rectIntersection, type CollisionDetection } from "@dnd-kit/core";
import { isActionStatus } from "../actionRules";

/**
 * The drop target is in the column under the pointer: the card is held by a
 * grip on its left edge, so most of a dragged card lies over the next column
 * and a rule on the card's own rectangle picks that one.
 *
 * Within that column, a card under the pointer comes first (the column's
 * cards make room for a card moved within its own column). Over a column's
 * header, above or below its cards, the column straight above or below the
 * pointer; away from every column, the one the dragged card overlaps most.
 */
export const columnUnderPointer: CollisionDetection = (args) => {
  const columns = args.droppableContainers.filter((container) => isActionStatus(container.id));
  const [column] = pointerWithin({ ...args, droppableContainers: columns });
  if (column) {
    const cards = args.droppableContainers.filter(
      (container) => container.data.current?.sortable?.containerId === column.id,
    );
    const [card] = pointerWithin({ ...args, droppableContainers: cards });
    return card ? [card, column] : [column];
  }
  const pointer = args.pointerCoordinates;
  const straight =
    pointer &&
    columns.find((container) => {
      const rect = args.droppableRects.get(container.id);
      return rect !== undefined && pointer.x >= rect.left && pointer.x <= rect.right;
    });
  if (straight) return [{ id: straight.id, data: { droppableContainer: straight, value: 0 } }];
  return rectIntersection({ ...args, droppableContainers: columns });
};
