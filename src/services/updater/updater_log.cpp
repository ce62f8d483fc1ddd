#include "services/updater/updater_log.hpp"

#include <cstdio>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "core/files/write_all.hpp"
#include "services/updater/log_text.hpp"

namespace lumevrin::updater {
namespace {

// One write call per line: O_APPEND then places each line whole at the end of the file. A log
// line that cannot be written is lost; the update goes on.
void write_whole(int fd, std::string_view text) { (void)files::write_all(fd, text); }

}  // namespace

std::optional<std::filesystem::path> updater_log_path(AppHandle& app) {
  auto folder = app.log_dir();
  if (!folder) return std::nullopt;
  return *folder / "updater.log";
}

std::string updater_log_line(SystemTime time, std::string_view message) {
  const auto since_epoch = time.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch - seconds).count();
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm local{};
  localtime_r(&whole, &local);
  char stamp[48];
  std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(stamp + length, sizeof stamp - length, ".%03d ", static_cast<int>(millis));
  std::string line(stamp);
  line += message;
  return line;
}

void append_updater_log(AppHandle& app, std::string_view message) {
  append_updater_log(app, message, "[updater] " + updater_log_line(now(), message));
}

void append_updater_log(AppHandle& app, std::string_view message, std::string_view console_text) {
  // Messages quote the feed, its server and libcurl: none of them may forge a line or send the
  // terminal a control sequence.
  const std::string line = updater_log_line(now(), log_text(message));
  write_whole(STDERR_FILENO, log_text(console_text) + "\n");

  auto path = updater_log_path(app);
  if (!path) return;
  std::error_code ignored;
  std::filesystem::create_directories(path->parent_path(), ignored);
  const auto size = std::filesystem::file_size(*path, ignored);
  if (!ignored && size > kUpdaterLogLimit) std::filesystem::remove(*path, ignored);

  const int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  write_whole(fd, line + "\n");
  ::close(fd);
}

Result<std::string> get_updater_log_path(AppHandle& app) {
  auto path = updater_log_path(app);
  if (!path) return std::unexpected(AppError::other("no log directory available"));
  return path->string();
}

}  // namespace lumevrin::updater
