/*
 * Runs an update check and turns its outcome into an UpdateStatus, writing each outcome to the
 * updater log. A found release travels two ways: as text in the status, and as a shared
 * PendingUpdate in the application state, where install_update later takes it. The command and the
 * start-up task both call run_update_check and then store the status themselves, for
 * get_update_status to read back. Neither state lock is held while the feed is being asked.
 */
#include "services/updater/update_check.hpp"

#include "core/platform/user_dirs.hpp"
#include "services/updater/install/installer_leftovers.hpp"
#include "services/updater/pending_update.hpp"
#include "services/updater/feed/release_check.hpp"
#include "services/updater/updater_log.hpp"

namespace lumevrin::updater {
namespace {

UpdateStatus error_status(const UpdaterError& error) {
  UpdateStatus status;
  status.kind = UpdateStatus::Kind::Error;
  status.message = error.display();
  return status;
}

UpdateStatus available_status(const PendingUpdate& update) {
  UpdateStatus status;
  status.kind = UpdateStatus::Kind::Available;
  status.version = update.version;
  status.notes = update.notes;
  if (update.pub_date) status.pub_date = format_pub_date(*update.pub_date);
  return status;
}

std::string with_diagnostic(const UpdaterError& error) { return error.display() + " (" + error.diagnostic() + ")"; }

}  // namespace

std::string check_failure_sentence(const UpdaterError& error) {
  using Kind = UpdaterError::Kind;
  std::string cause;
  // Network gives "could not be reached" and Url "is not usable", while kinds such as Json or
  // TargetNotFound fall to the default.
  switch (error.kind()) {
    case Kind::HttpClient:
    case Kind::Network:
    case Kind::ReleaseFetch: cause = "the update server could not be reached"; break;
    case Kind::NoEndpoints:
    case Kind::InsecureEndpoint:
    case Kind::Url: cause = "the update address is not usable"; break;
    default: cause = "the update server's answer could not be used"; break;
  }
  const std::string details = error.display();
  // A Network error with the detail "timed out" adds " (`timed out`)"; an empty display text adds
  // no brackets.
  if (!details.empty()) cause += " (" + details + ")";
  return "Could not check for updates: " + cause + ". The program works as usual and checks again at its next start.";
}

UpdateStatus run_update_check(AppHandle& app) {
  const std::string version = app.version();
  append_updater_log(app, "check: start (installed version " + version + ")");
  auto updater = ReleaseCheck::build(configured_settings(), version);
  if (!updater) {
    append_updater_log(app, "check: cannot build updater: " + with_diagnostic(updater.error()));
    return error_status(updater.error());
  }
  auto found = updater->check();
  if (!found) {
    append_updater_log(app, "check: FAILED: " + with_diagnostic(found.error()), check_failure_sentence(found.error()));
    return error_status(found.error());
  }
  // The outer result holds a failure, the inner optional is empty when there is nothing newer.
  if (!*found) {
    append_updater_log(app, "check: already up to date");
    return UpdateStatus::up_to_date();
  }
  auto update = std::make_shared<PendingUpdate>(std::move(**found));
  append_updater_log(app, "check: update available " + update->current_version + " -> " + update->version +
                              " (target " + update->target + ", url " + update->download_url + ")");
  // The status is copied out first, because the pointer is moved away below.
  UpdateStatus status = available_status(*update);
  auto state = app.state();
  if (!state) return status;
  // A failed or up-to-date check returns earlier and so leaves a previous pending update in place.
  if (auto pending = state->pending_update.lock()) **pending = std::move(update);
  return status;
}

Result<UpdateStatus> get_update_status(AppState& state) {
  auto status = state.update_status.lock();
  if (!status) return std::unexpected(AppError::other(kUpdateLockPoisoned));
  return **status;
}

Result<UpdateStatus> check_for_update(AppHandle& app, AppState& state) {
  UpdateStatus status = run_update_check(app);
  // Locking only after the check lets get_update_status answer with the previous status in the
  // meantime.
  auto stored = state.update_status.lock();
  if (!stored) return std::unexpected(AppError::other(kUpdateLockPoisoned));
  **stored = status;
  return status;
}

void startup_update_check(AppHandle& app) {
  // Runs before the state is looked up, so the clean-up happens even when there is no state yet.
  if (auto cache_dir = resolve_cache_dir()) remove_installer_leftovers(*cache_dir);
  AppState* state = app.state();
  if (!state) return;
  UpdateStatus status = run_update_check(app);
  if (auto stored = state->update_status.lock()) **stored = std::move(status);
}

}  // namespace lumevrin::updater
