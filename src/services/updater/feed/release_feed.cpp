/*
 * Parses the feed's JSON into a RemoteRelease and later reads one platform's download out of it.
 * parse_release_feed checks the top-level fields but keeps "platforms" as raw JSON, which
 * release_download examines for a single target. Failures come back as UpdaterError values: wrong
 * JSON or field types are of the Json kind, a bad version keeps the error of SemVer::parse, and an
 * absent target is TargetNotFound.
 */
#include "services/updater/feed/release_feed.hpp"

namespace lumevrin::updater {
namespace {

using Kind = UpdaterError::Kind;
using nlohmann::json;

UpdaterError json_error(std::string message) { return {Kind::Json, std::move(message)}; }

// Null counts as a wrong type here, unlike in optional_text. The caller must already know that the
// value is a JSON object.
UpdaterResult<std::string> required_text(const json& object, const char* key) {
  auto member = object.find(key);
  if (member == object.end()) return std::unexpected(json_error(std::string("missing field `") + key + "`"));
  if (!member->is_string()) {
    return std::unexpected(json_error(std::string("invalid type for `") + key + "`: " + member->type_name() +
                                      ", expected a string"));
  }
  return member->get<std::string>();
}

// Absent and null both mean none.
UpdaterResult<std::optional<std::string>> optional_text(const json& object, const char* key) {
  auto member = object.find(key);
  if (member == object.end() || member->is_null()) return std::optional<std::string>();
  if (!member->is_string()) {
    return std::unexpected(json_error(std::string("invalid type for `") + key + "`: " + member->type_name() +
                                      ", expected a string or null"));
  }
  return std::optional<std::string>(member->get<std::string>());
}

}  // namespace

UpdaterResult<RemoteRelease> parse_release_feed(std::string_view body) {
  json document;
  try {
    // The parser reports bad input by throwing; the exception is turned into an error value here
    // so that callers need only test the result.
    document = json::parse(body);
  } catch (const json::exception& error) {
    return std::unexpected(json_error(error.what()));
  }
  if (!document.is_object()) return std::unexpected(json_error("expected a JSON object for the release"));

  RemoteRelease release;
  auto version_text = required_text(document, "version");
  if (!version_text) return std::unexpected(version_text.error());
  auto version = SemVer::parse(*version_text);
  if (!version) return std::unexpected(version.error());
  release.version = std::move(*version);
  // Kept beside the parsed version so that the update can show the text exactly as the feed wrote
  // it.
  release.version_text = std::move(*version_text);

  auto notes = optional_text(document, "notes");
  if (!notes) return std::unexpected(notes.error());
  release.notes = std::move(*notes);

  auto pub_date = optional_text(document, "pub_date");
  if (!pub_date) return std::unexpected(pub_date.error());
  // The date may be left out, but one that is present and malformed refuses the whole release. The
  // first star unwraps the result, the second the optional inside it.
  if (*pub_date) {
    auto date = parse_release_date(**pub_date);
    if (!date) return std::unexpected(json_error("invalid `pub_date`: " + date.error()));
    release.pub_date = *date;
  }

  auto platforms = document.find("platforms");
  if (platforms == document.end()) return std::unexpected(json_error("missing field `platforms`"));
  if (!platforms->is_object()) return std::unexpected(json_error("invalid type for `platforms`: expected an object"));
  // Moving the object out of the local document avoids copying every platform's entry; the
  // document is not read again.
  release.platforms = std::move(*platforms);
  return release;
}

UpdaterResult<ReleaseDownload> release_download(const RemoteRelease& release, std::string_view target) {
  auto entry = release.platforms.find(std::string(target));
  // The target goes into the error so that the message can name the platform the feed lacks.
  if (entry == release.platforms.end()) return std::unexpected(UpdaterError(Kind::TargetNotFound, std::string(target)));
  if (!entry->is_object()) return std::unexpected(json_error("invalid type for platform entry: expected an object"));
  auto url = required_text(*entry, "url");
  if (!url) return std::unexpected(url.error());
  auto signature = required_text(*entry, "signature");
  if (!signature) return std::unexpected(signature.error());
  return ReleaseDownload{std::move(*url), std::move(*signature)};
}

}  // namespace lumevrin::updater
