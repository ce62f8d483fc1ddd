import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { EmptyState } from "../EmptyState";
import { LoadingText } from "../LoadingText";

export interface RecordDetailGateProps<R> {
  /** The record's query: loading the first time, then the record, or null for an unknown id. */
  query: { data: R | null | undefined; isLoading: boolean };
  children: (record: R) => ReactNode;
}

/**
 * The loading text while the record arrives, the empty-state card when no
 * record came back (an unknown id or a failed read), else the page.
 */
export function RecordDetailGate<R>({ query, children }: RecordDetailGateProps<R>) {
  const { t } = useTranslation();
  if (query.isLoading) return <LoadingText />;
  if (!query.data) return <EmptyState title={t("common.empty")} />;
  return <>{children(query.data)}</>;
}
