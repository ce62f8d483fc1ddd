import { useTranslation } from "react-i18next";

/** What a page shows while its data arrives for the first time. */
export function LoadingText() {
  const { t } = useTranslation();
  return <p className="text-sm text-slate-500">{t("common.loading")}</p>;
}
