/*
 * Carries one pending update from the application state to its running installer: take it,
 * download and verify it, tell the page, launch, exit. Each step starts only when the download and
 * launch steps before it have succeeded. A failed download or launch is logged in diagnostic form,
 * while the caller gets the shorter display text.
 */
#include "services/updater/update_install.hpp"

#include <utility>

#include "services/updater/download/download.hpp"
#include "services/updater/download/download_progress.hpp"
#include "services/updater/install/installer.hpp"
#include "services/updater/pending_update.hpp"
#include "services/updater/updater_log.hpp"

namespace lumevrin::updater {
namespace {

std::string with_diagnostic(const UpdaterError& error) { return error.display() + " (" + error.diagnostic() + ")"; }

}  // namespace

Status install_update(AppHandle& app, AppState& state, const std::shared_ptr<Channel>& on_event) {
  std::shared_ptr<PendingUpdate> update;
  {
    auto pending = state.pending_update.lock();
    if (!pending) return std::unexpected(AppError::other(kUpdateLockPoisoned));
    // Taking the pointer out under the lock means that of two simultaneous installs one gets the
    // update and the other finds null. The lock is released before the long download, and another
    // attempt needs a new check first.
    update = std::exchange(**pending, nullptr);
  }
  if (!update) {
    append_updater_log(app,
                       "install: FAILED — no pending update cached (no successful check yet, or a previous attempt "
                       "already consumed it)");
    return std::unexpected(AppError::other("no pending update"));
  }
  append_updater_log(app, "install: start " + update->current_version + " -> " + update->version + " from " +
                              update->download_url);

  // Both callbacks refer to this object and its byte count is read afterwards, so it has to
  // outlive the download.
  DownloadProgress progress([&app](std::string_view line) { append_updater_log(app, line); }, *on_event);
  auto bytes = download_and_verify(
      *update, [&progress](size_t length, std::optional<uint64_t> total) { progress.on_chunk(length, total); },
      [&progress] { progress.on_finish(); });
  if (!bytes) {
    // The stage follows from the error's kind: Network reads "FAILED during download", Signature
    // "FAILED during signature verification".
    append_updater_log(app, "install: FAILED during " + std::string(bytes.error().stage()) + ": " +
                                with_diagnostic(bytes.error()));
    return std::unexpected(AppError::updater(bytes.error().display()));
  }
  append_updater_log(app, "download: " + std::to_string(progress.received()) + " bytes received, signature verified OK");
  append_updater_log(app, "install: launching installer (app will exit/restart)");
  // A page that has gone away must not stop the install.
  (void)on_event->send(installing_event());

  if (auto launched = launch_installer(*bytes); !launched) {
    append_updater_log(app, "install: FAILED launching installer: " + with_diagnostic(launched.error()));
    return std::unexpected(AppError::updater(launched.error().display()));
  }
  // The installer replaces the program on disk: like the Windows installer it takes over from
  // here, so the program ends rather than restarting the version being replaced.
  app.exit(0);
  // Tells the compiler that exit does not come back; reaching this point would be undefined
  // behaviour.
  std::unreachable();
}

}  // namespace lumevrin::updater
