import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import type { UserProfile } from "../api/types";
import { queryKeys } from "./keys";

export const CURRENT_USER_SETTING = "current_user";

const emptyProfile = (): UserProfile => ({ firstName: "", lastName: "", email: "" });

/**
 * The stored profile text as a profile: the empty profile overlaid with the
 * stored object's members. Anything unreadable is the empty profile.
 */
export function parseUserProfile(stored: string | null): UserProfile {
  if (stored === null || stored === "") return emptyProfile();
  let parsed: unknown;
  try {
    parsed = JSON.parse(stored);
  } catch {
    return emptyProfile();
  }
  if (parsed === null || typeof parsed !== "object" || Array.isArray(parsed)) return emptyProfile();
  return { ...emptyProfile(), ...(parsed as Record<string, unknown>) } as UserProfile;
}

export const useCurrentUser = () =>
  useQuery({
    queryKey: queryKeys.currentUser,
    queryFn: async () => parseUserProfile(await apiClient.getSetting(CURRENT_USER_SETTING)),
  });
