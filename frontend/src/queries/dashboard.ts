import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import { queryKeys } from "./keys";

export const useDashboardStats = () =>
  useQuery({ queryKey: queryKeys.dashboard, queryFn: () => apiClient.dashboardStats() });
