#pragma once

#include "core/platform/app_handle.hpp"

namespace lumevrin::window {

// Opens files and addresses with the desktop's default applications (GIO).
class GioOpener final : public Opener {
 public:
  Status open_path(const std::filesystem::path& path) override;
  Status open_url(std::string_view url) override;
};

}  // namespace lumevrin::window
