/*
 * Parses semantic versions strictly and orders them by precedence. SemVer::parse cuts the text
 * from the right, first the build part, then the pre-release, then the three numbers, and refuses
 * malformed identifiers and leading zeros in numbers. The comparison relies on those refusals when
 * it ranks numeric identifiers by their length. Equality is defined through the same order, so
 * versions that differ only in build metadata are equal.
 */
#include "services/updater/feed/semver.hpp"

#include <algorithm>
#include <charconv>

namespace lumevrin::updater {
namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

UpdaterError version_error(std::string message) { return {UpdaterError::Kind::Version, std::move(message)}; }

// Each way to fail has its own message, with `what` naming the part: "1..2" fails as an empty
// minor number, "1.02.3" for its leading zero.
UpdaterResult<uint64_t> parse_number(std::string_view text, std::string_view what) {
  if (text.empty()) return std::unexpected(version_error("empty " + std::string(what) + " version number"));
  if (!is_digits(text)) {
    return std::unexpected(version_error("invalid character in " + std::string(what) + " version number: \"" +
                                         std::string(text) + "\""));
  }
  if (text.size() > 1 && text.front() == '0') {
    return std::unexpected(version_error("invalid leading zero in " + std::string(what) + " version number"));
  }
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The text is known to be all digits by now, so only a value too large for 64 bits can fail,
  // such as 18446744073709551616.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::unexpected(version_error("value of " + std::string(what) + " version number exceeds u64::MAX"));
  }
  return value;
}

// Empty parts are kept, so "a..b" gives three parts and an empty text gives one empty part. The
// callers depend on this to refuse doubled or trailing dots. The parts are views into `text`,
// which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Numeric identifiers rank below alphanumeric ones and compare as numbers.
std::strong_ordering compare_identifier(const std::string& left, const std::string& right) {
  const bool left_numeric = is_digits(left);
  const bool right_numeric = is_digits(right);
  if (left_numeric && right_numeric) {
    // Without leading zeros the longer number is the larger, and equal lengths compare digit by
    // digit. So 10 ranks above 9, and numbers too long for 64 bits still compare correctly.
    if (left.size() != right.size()) return left.size() <=> right.size();
    return left.compare(right) <=> 0;
  }
  if (left_numeric != right_numeric) return left_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return left.compare(right) <=> 0;
}

}  // namespace

UpdaterResult<SemVer> SemVer::parse(std::string_view text) {
  if (text.empty()) return std::unexpected(version_error("empty string, expected a semver version"));
  SemVer version;
  // The build part is cut off before the dash is looked for, because it may hold dashes itself: in
  // "1.2.3+a-b" there is no pre-release.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    version.build = std::string(text.substr(plus + 1));
    for (auto part : split(version.build, '.')) {
      if (!is_identifier(part)) return std::unexpected(version_error("invalid build metadata: \"" + version.build + "\""));
    }
    text = text.substr(0, plus);
  }
  // Only the first dash separates; later ones belong to the identifiers, so "1.2.3-x-y" has the
  // single identifier "x-y".
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto part : split(text.substr(dash + 1), '.')) {
      // The leading-zero rule holds for purely numeric identifiers: "0" and "01a" pass, "01" does
      // not.
      if (!is_identifier(part) || (is_digits(part) && part.size() > 1 && part.front() == '0')) {
        return std::unexpected(version_error("invalid pre-release identifier: \"" + std::string(part) + "\""));
      }
      version.pre_release.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  auto numbers = split(text, '.');
  if (numbers.size() != 3) {
    return std::unexpected(version_error("expected major.minor.patch, found \"" + std::string(text) + "\""));
  }
  auto major = parse_number(numbers[0], "major");
  if (!major) return std::unexpected(major.error());
  auto minor = parse_number(numbers[1], "minor");
  if (!minor) return std::unexpected(minor.error());
  auto patch = parse_number(numbers[2], "patch");
  if (!patch) return std::unexpected(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::string SemVer::to_string() const {
  std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (size_t i = 0; i < pre_release.size(); ++i) text += (i == 0 ? "-" : ".") + pre_release[i];
  if (!build.empty()) text += "+" + build;
  return text;
}

std::strong_ordering operator<=>(const SemVer& left, const SemVer& right) {
  if (auto order = left.major <=> right.major; order != 0) return order;
  if (auto order = left.minor <=> right.minor; order != 0) return order;
  if (auto order = left.patch <=> right.patch; order != 0) return order;
  // A release ranks above its own pre-releases.
  if (left.pre_release.empty() != right.pre_release.empty()) {
    return left.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  // The first differing identifier decides: rc.2 ranks below rc.10 because 2 is less than 10. When
  // the shared ones are equal, the longer list ranks higher, so rc ranks below rc.1.
  const size_t common = std::min(left.pre_release.size(), right.pre_release.size());
  for (size_t i = 0; i < common; ++i) {
    if (auto order = compare_identifier(left.pre_release[i], right.pre_release[i]); order != 0) return order;
  }
  return left.pre_release.size() <=> right.pre_release.size();
}

}  // namespace lumevrin::updater
