/*
 * Lower-cases UTF-8 by a round trip through ICU's UTF-16 string.
 */
#include "core/text_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace lumevrin {

std::string lower_case(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale maps "I" to "i"; a Turkish one would give a dotless "ı".
  unicode.toLower(icu::Locale::getRoot());
  std::string lowered;
  unicode.toUTF8String(lowered);
  return lowered;
}

}  // namespace lumevrin
