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
        <Route path="people" element={<PeopleListPage />} />
        <Route path="people/:id" element={<PersonDetailPage />} />
        <Route path="company" element={<CompaniesListPage />} />
        <Route path="company/:id" element={<CompanyDetailPage />} />
        <Route path="actions" element={<ActionsPage />} />
        <Route path="actions/:id" element={<ActionDetailPage />} />
        <Route path="projects" element={<ProjectsListPage />} />
        <Route path="projects/:id" element={<ProjectDetailPage />} />
        <Route path="calendar" element={<CalendarPage />} />
        <Route path="settings" element={<SettingsPage />} />
        <Route path="guide" element={<GuidePage />} />
        <Route path="*" element={<Navigate to="/" replace />} />
      </Route>
    </Routes>
  );
}
