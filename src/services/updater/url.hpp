#pragma once

#include <string>
#include <string_view>

#include "services/updater/updater_error.hpp"

namespace lumevrin::updater {

// The scheme of an absolute URL, in lower case; an unreadable URL is an error of the URL kind
// with libcurl's parser text.
UpdaterResult<std::string> url_scheme(std::string_view url);

}  // namespace lumevrin::updater
