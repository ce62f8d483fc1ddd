import type { ComponentType } from "react";
import { useParams } from "react-router";
import { RecordDetailGate, type RecordDetailGateProps } from "./RecordDetailGate";

/**
 * The page of the record named by the route's id: `useRecord` reads it, the
 * gate stands in while it loads or when there is none, then `Detail` shows it.
 */
export function recordDetailRoute<R>(
  useRecord: (id: string) => RecordDetailGateProps<R>["query"],
  Detail: ComponentType<{ record: R }>,
) {
  return function RecordDetailRoute() {
    const { id = "" } = useParams();
    const query = useRecord(id);
    return <RecordDetailGate query={query}>{(record) => <Detail record={record} />}</RecordDetailGate>;
  };
}
