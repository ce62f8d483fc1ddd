import { Navigate, Route, Routes } from "react-router";
import { ActionDetailPage } from "../pages/actions/ActionDetailPage";
import { ActionsPage } from "../pages/actions/ActionsPage";
import { CalendarPage } from "../pages/calendar/CalendarPage";
import { CompaniesListPage } from "../pages/companies/CompaniesListPage";
import { CompanyDetailPage } from "../pages/companies/CompanyDetailPage";
import { DashboardPage } from "../pages/dashboard/DashboardPage";
import { GuidePage } from "../pages/guide/GuidePage";
import { PeopleListPage } from "../pages/people/PeopleListPage";
import { PersonDetailPage } from "../pages/people/PersonDetailPage";
import { ProjectDetailPage } from "../pages/projects/ProjectDetailPage";
import { ProjectsListPage } from "../pages/projects/ProjectsListPage";
import { SettingsPage } from "../pages/settings/SettingsPage";
import { routePatterns } from "../routes/paths";
import { AppRoot } from "./AppRoot";

/**
 * Every route of the program, matched without regard to case. The window
 * opens /index.html, which no route names: the catch-all replaces it by "/".
 */
export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<AppRoot />}>
        <Route index element={<DashboardPage />} />
        <Route path={routePatterns.people} element={<PeopleListPage />} />
        <Route path={routePatterns.person} element={<PersonDetailPage />} />
        <Route path={routePatterns.companies} element={<CompaniesListPage />} />
        <Route path={routePatterns.company} element={<CompanyDetailPage />} />
        <Route path={routePatterns.actions} element={<ActionsPage />} />
        <Route path={routePatterns.action} element={<ActionDetailPage />} />
        <Route path={routePatterns.projects} element={<ProjectsListPage />} />
        <Route path={routePatterns.project} element={<ProjectDetailPage />} />
        <Route path={routePatterns.calendar} element={<CalendarPage />} />
        <Route path={routePatterns.settings} element={<SettingsPage />} />
        <Route path={routePatterns.guide} element={<GuidePage />} />
        <Route path="*" element={<Navigate to="/" replace />} />
      </Route>
    </Routes>
  );
}
