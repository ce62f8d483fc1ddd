/*
 * Turns an UpdaterError into its three texts, all chosen by the kind: display for people,
 * diagnostic for the log, and stage for the step at which an install failed. The detail plays a
 * different part from kind to kind: it can be the whole display text, a piece of a sentence, or
 * absent from it. A new kind needs a case in kind_name and in display, and one in stage when the
 * default wording does not fit.
 */
#include "services/updater/updater_error.hpp"

#include "models/json_text.hpp"

namespace lumevrin::updater {
namespace {

std::string_view kind_name(UpdaterError::Kind kind) {
  using Kind = UpdaterError::Kind;
  switch (kind) {
    case Kind::NoEndpoints: return "NoEndpoints";
    case Kind::Io: return "Io";
    case Kind::Version: return "Version";
    case Kind::Json: return "Json";
    case Kind::ReleaseFetch: return "ReleaseFetch";
    case Kind::Architecture: return "Architecture";
    case Kind::Url: return "Url";
    case Kind::HttpClient: return "HttpClient";
    case Kind::TargetNotFound: return "TargetNotFound";
    case Kind::Network: return "Network";
    case Kind::Signature: return "Signature";
    case Kind::Base64: return "Base64";
    case Kind::SignatureText: return "SignatureText";
    case Kind::TemporaryFolder: return "TemporaryFolder";
    case Kind::BinaryFormat: return "BinaryFormat";
    case Kind::InsecureEndpoint: return "InsecureEndpoint";
  }
  // Every kind returns above, and without a default case a compiler can warn when a new one is
  // forgotten.
  return "Unknown";
}

}  // namespace

std::string UpdaterError::display() const {
  switch (kind_) {
    case Kind::NoEndpoints: return "Updater does not have any endpoints set.";
    case Kind::ReleaseFetch: return "Could not fetch a valid release JSON from the remote";
    case Kind::Architecture:
      return "Unsupported application architecture, expected one of `x86`, `x86_64`, `arm` or `aarch64`.";
    case Kind::TargetNotFound:
      return "the platform `" + detail_ + "` was not found in the response `platforms` object";
    case Kind::Network: return "`" + detail_ + "`";
    case Kind::SignatureText:
      return "The signature " + detail_ +
             " could not be decoded, please check if it is a valid base64 string. The signature must be the "
             "contents of the `.minisig` file made when the release was signed, as a string.";
    case Kind::TemporaryFolder: return "failed to create temporary directory";
    case Kind::BinaryFormat: return "invalid updater binary format";
    case Kind::InsecureEndpoint: return "The configured updater endpoint must use a secure protocol like `https`.";
    // The detail is the whole text for these kinds, so an error made without one displays as an
    // empty string.
    case Kind::Io:
    case Kind::Version:
    case Kind::Json:
    case Kind::Url:
    case Kind::HttpClient:
    case Kind::Signature:
    case Kind::Base64: return detail_;
  }
  return detail_;
}

std::string UpdaterError::diagnostic() const {
  std::string text(kind_name(kind_));
  // A Network error with a detail is logged like Network("timed out"), one without a detail as the
  // bare name, such as NoEndpoints.
  if (!detail_.empty()) text += "(" + json_string(detail_) + ")";
  return text;
}

std::string_view UpdaterError::stage() const {
  switch (kind_) {
    case Kind::HttpClient:
    case Kind::Network: return "download";
    case Kind::Signature:
    case Kind::Base64:
    case Kind::SignatureText: return "signature verification";
    // Kinds that do not point to one step, such as Io, get the combined wording.
    default: return "download/verification";
  }
}

}  // namespace lumevrin::updater
