import { useTranslation } from "react-i18next";
import { formatDateTime } from "../../lib/format";
import { DetailCard } from "./DetailCard";

/** When the record was created and last changed, at the end of its page. */
export function TimestampsCard({ createdAt, updatedAt }: { createdAt: string; updatedAt: string }) {
  const { t } = useTranslation();
  return (
    <DetailCard wide className="text-xs text-slate-500">
      <div>
        {t("common.created_at")} : {formatDateTime(createdAt)}
      </div>
      <div>
        {t("common.updated_at")} : {formatDateTime(updatedAt)}
      </div>
    </DetailCard>
  );
}
