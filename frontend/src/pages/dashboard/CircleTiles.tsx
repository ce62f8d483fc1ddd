import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { paths, type PeopleListState } from "../../routes/paths";

/** One tile per circle of relation, each opening the people list filtered on its circle. */
export function CircleTiles({ counts }: { counts: number[] }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const open = (circle: number) => {
    const state: PeopleListState = { circleFilter: String(circle) };
    navigate(paths.people(), { state });
  };
  return (
    <section>
      <h2 className="mb-2 text-sm font-semibold uppercase text-lumevrin-500">{t("dashboard.by_circle")}</h2>
      <div className="grid grid-cols-4 gap-4">
        {counts.map((count, index) => (
          <button
            key={index}
            type="button"
            onClick={() => open(index + 1)}
            className="card text-left transition-colors hover:border-lumevrin-400 hover:bg-lumevrin-50"
          >
            <span className="block text-sm text-lumevrin-500">
              {t("person.circle_short")} {index + 1}
            </span>
            <span className="block text-2xl font-bold text-lumevrin-900">{count}</span>
          </button>
        ))}
      </div>
    </section>
  );
}
