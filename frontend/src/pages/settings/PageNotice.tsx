import clsx from "clsx";
import styles from "./PageNotice.module.css";

/** The page's notice of a success, read out politely as it shows. */
export function PageNotice({ text }: { text: string }) {
  return (
    <div
      role="status"
      className={clsx(
        styles.notice,
        "mb-4 rounded-md border border-green-200 bg-green-50 px-4 py-2 text-sm text-green-800",
      )}
    >
      {text}
    </div>
  );
}
