import type { ComponentType } from "react";
import { useParams } from "react-router";
import type { RecordKind } from "../../routes/recordKinds";
import { RecordDetailGate, type RecordDetailGateProps } from "./RecordDetailGate";

/**
 * The page of the record of kind `kind` named by the route's id: `useRecord` reads it, the
 * gate stands in while it loads or when there is none, then `Detail` shows it.
 */
export function recordDetailRoute<R>(
  kind: RecordKind,
  useRecord: (id: string) => RecordDetailGateProps<R>["query"],
  Detail: ComponentType<{ record: R }>,
) {
  return function RecordDetailRoute() {
    const { id = "" } = useParams();
    const query = useRecord(id);
    return (
      <RecordDetailGate kind={kind} query={query}>
        {(record) => <Detail record={record} />}
      </RecordDetailGate>
    );
  };
}
