#pragma once

#include <expected>
#include <string>
#include <string_view>
#include "models/expected.hpp"

namespace lumevrin::updater {

// An error of the self-update facility: a kind, which decides the display text and the stage
// of a failed install, and the inner details.
class UpdaterError {
 public:
  enum class Kind {
    NoEndpoints,
    Io,
    Version,
    Json,
    ReleaseFetch,
    Architecture,
    Url,
    HttpClient,
    TargetNotFound,
    Network,
    Signature,
    Base64,
    SignatureText,
    TemporaryFolder,
    BinaryFormat,
    InsecureEndpoint,
  };

  // `detail` is the inner text; kinds with a fixed text take none.
  UpdaterError(Kind kind, std::string detail = {}) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind() const { return kind_; }
  const std::string& detail() const { return detail_; }
  // What the page sees, after "updater: " or as an error status's message.
  std::string display() const;
  // The log's form: the kind's name and its details, e.g. Network("...").
  std::string diagnostic() const;
  // The stage word of a failed download or verification.
  std::string_view stage() const;

 private:
  Kind kind_;
  std::string detail_;
};

template <class T>
using UpdaterResult = models::Expected<T, UpdaterError>;

}  // namespace lumevrin::updater
