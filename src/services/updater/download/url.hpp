#pragma once

#include <string>
#include <string_view>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// The scheme of an absolute URL, in lower case; an unreadable URL is an error of the URL kind
// with libcurl's parser text.
UpdaterResult<std::string> url_scheme(std::string_view url);

// Why an update's address that libcurl may not fetch (anything but https) is refused.
inline constexpr std::string_view kHttpsOnlyText = "the update's address must use https";

// The update's download address: readable and https, else an error of the URL kind.
UpdaterResult<void> require_https(std::string_view url);

}  // namespace lumevrin::updater
