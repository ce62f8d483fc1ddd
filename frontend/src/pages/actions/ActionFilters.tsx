import { useTranslation } from "react-i18next";
import { FilterSelect } from "../../components";
import { discussionTypeLabel, discussionTypes } from "../../lib/discussionTypes";
import { actionStatuses } from "./actionRules";

export interface ActionFiltersProps {
  status: string;
  type: string;
  onChange: (name: "status" | "type", value: string) => void;
}

/** The status and discussion-type filters of both views. */
export function ActionFilters({ status, type, onChange }: ActionFiltersProps) {
  const { t } = useTranslation();
  return (
    <>
      <FilterSelect
        label={t("action.status")}
        value={status}
        onChange={(value) => onChange("status", value)}
        options={actionStatuses.map((entry) => ({ value: entry.status, label: t(entry.labelKey) }))}
      />
      <FilterSelect
        label={t("action.discussion_type")}
        value={type}
        onChange={(value) => onChange("type", value)}
        options={discussionTypes.map((value) => ({ value, label: discussionTypeLabel(t, value) }))}
      />
    </>
  );
}
