import type { UpdateStatus } from "../api/types";

export interface UpdaterBannerProps {
  status: UpdateStatus;
}

/** Placeholder until the update banner is built: it shows nothing. */
export function UpdaterBanner(_props: UpdaterBannerProps) {
  return null;
}
