#include <gtest/gtest.h>

#include "commands/mime_types.hpp"

namespace lumevrin::commands {
namespace {

TEST(MimeTypes, FirstListedTypeWithoutRegardToCase) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"pdf", "application/pdf"},
      {"PDF", "application/pdf"},
      {"Jpg", "image/jpeg"},
      {"gz", "application/gzip"},
      // Listed under two types: the first one wins.
      {"csh", "application/x-csh"},
      {"chm", "application/vnd.ms-htmlhelp"},
      // Listed in upper case only.
      {"eln", "application/vnd.eln+zip"},
      {"", std::nullopt},
      {"zzqx", std::nullopt},
      {".pdf", std::nullopt},
  };
  for (const auto& [extension, type] : cases) EXPECT_EQ(guess_mime_type(extension), type) << extension;
}

}  // namespace
}  // namespace lumevrin::commands
