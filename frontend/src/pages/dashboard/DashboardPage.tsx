import { useTranslation } from "react-i18next";
import { PageHeader } from "../../components";
import { useDashboardCardFlags, useDashboardStats } from "../../queries";
import { paths } from "../../routes/paths";
import { CircleTiles } from "./CircleTiles";
import { DashboardActionList } from "./DashboardActionList";
import { MiniCalendar } from "./MiniCalendar";
import { StatCard } from "./StatCard";
import { WarningCards } from "./WarningCards";

/** The first screen: counters, warnings, circles, the next two weeks and the action lists. */
export function DashboardPage() {
  const { t } = useTranslation();
  const { data: stats } = useDashboardStats();
  const { showOverdue, showStaleContacts } = useDashboardCardFlags();

  // A failed query leaves the page here too: there are no figures to show.
  if (!stats) return <p className="text-lumevrin-400">{t("common.loading")}</p>;

  return (
    <div className="space-y-6">
      <PageHeader title={t("nav.dashboard")} />
      <section className="grid grid-cols-2 gap-4 md:grid-cols-4">
        <StatCard label={t("person.plural")} value={stats.personsCount} to={paths.people()} />
        <StatCard label={t("company.plural")} value={stats.companiesCount} to={paths.companies()} />
        <StatCard label={t("action.plural")} value={stats.actionsCount} to={paths.actions()} />
        <StatCard label={t("project.plural")} value={stats.projectsCount} to={paths.projects()} />
      </section>
      <WarningCards
        overdueCount={showOverdue ? stats.overdueActionsCount : null}
        staleContactsCount={showStaleContacts ? stats.staleContactsCount : null}
      />
      <CircleTiles counts={stats.circleCounts} />
      <div className="card">
        <MiniCalendar />
      </div>
      <section className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <DashboardActionList
          title={t("dashboard.upcoming_actions")}
          actions={stats.upcomingActions}
          dateTone="muted"
        />
        {showOverdue ? (
          <DashboardActionList
            title={t("dashboard.overdue_actions_list")}
            actions={stats.overdueActions}
            dateTone="red"
          />
        ) : null}
      </section>
    </div>
  );
}
