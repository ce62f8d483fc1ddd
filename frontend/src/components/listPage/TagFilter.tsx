import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { Tag } from "../../api/types";
import { FilterSelect } from "./FilterSelect";

export interface TagFilterProps {
  tags: Tag[];
  value: string;
  onChange: (tagId: string) => void;
}

/** The filter of a list by one of its records' tags. */
export function TagFilter({ tags, value, onChange }: TagFilterProps) {
  const { t } = useTranslation();
  const options = useMemo(() => tags.map((tag) => ({ value: tag.id, label: tag.name })), [tags]);
  return (
    <FilterSelect
      label={t("tag.plural")}
      value={value}
      onChange={onChange}
      options={options}
      className="max-w-[180px]"
    />
  );
}
