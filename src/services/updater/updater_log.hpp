#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/clock.hpp"
#include "core/platform/app_handle.hpp"

namespace lumevrin::updater {

// Past this size the log is deleted before the next line: it holds at most this plus one line,
// itself bounded (log_text).
inline constexpr uint64_t kUpdaterLogLimit = 524'288;

// The log folder joined with "updater.log"; none when the log folder cannot be resolved.
std::optional<std::filesystem::path> updater_log_path(AppHandle& app);

// "2025-06-01 09:30:00.123 " + message, in local time.
std::string updater_log_line(SystemTime time, std::string_view message);

// Stamps the message, copies it to standard error with "[updater] " and appends it to the log,
// each line in one write so that the lines of simultaneous tasks never mix. Both copies are made
// one line of bounded length first (log_text). Never fails.
void append_updater_log(AppHandle& app, std::string_view message);
// As above, but the terminal gets `console_text`, a sentence for the person who started the
// program, in place of the log's line.
void append_updater_log(AppHandle& app, std::string_view message, std::string_view console_text);

// The command's body: the path as text, or "no log directory available".
Result<std::string> get_updater_log_path(AppHandle& app);

}  // namespace lumevrin::updater
