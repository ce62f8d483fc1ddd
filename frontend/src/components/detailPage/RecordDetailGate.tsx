import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { recordKinds, type RecordKind } from "../../routes/recordKinds";
import { EmptyState } from "../EmptyState";
import { LoadingText } from "../LoadingText";
import { PageHeader } from "../PageHeader";

export interface RecordDetailGateProps<R> {
  /** The kind shown, which the heading of a record not found names. */
  kind: RecordKind;
  /** The record's query: loading the first time, then the record, or null for an unknown id. */
  query: { data: R | null | undefined; isLoading: boolean };
  children: (record: R) => ReactNode;
}

/**
 * The loading text while the record arrives, a heading saying that no such record was found
 * (an unknown id or a failed read) above the empty-state card, else the page. The heading names
 * the page area and takes the focus on arrival, as a record's name does.
 */
export function RecordDetailGate<R>({ kind, query, children }: RecordDetailGateProps<R>) {
  const { t } = useTranslation();
  if (query.isLoading) return <LoadingText />;
  if (!query.data) {
    return (
      <div>
        <PageHeader title={t("common.not_found", { kind: t(recordKinds[kind].singularKey) })} />
        <EmptyState title={t("common.empty")} />
      </div>
    );
  }
  return <>{children(query.data)}</>;
}
