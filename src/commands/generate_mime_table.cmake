# Writes the extension-to-type table of the MIME guess from a mime.types file (Debian's
# media-types), so the table follows the system's list instead of a hand-kept copy.
# Usage: cmake -DMIME_TYPES=/etc/mime.types -DOUTPUT=.../mime_table.cpp -P generate_mime_table.cmake
file(STRINGS "${MIME_TYPES}" lines)
set(entries "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" tokens "${line}")
  list(POP_FRONT tokens type)
  foreach(extension IN LISTS tokens)
    # The guess matches without regard to letter case, so the table holds lower case only.
    string(TOLOWER "${extension}" extension)
    string(APPEND entries "    {\"${extension}\", \"${type}\"},\n")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}"
  "// Generated from ${MIME_TYPES} at build time; do not edit.\n"
  "#include \"commands/mime_table.hpp\"\n\n"
  "namespace lumevrin::commands {\n\n"
  "std::span<const MimeTableEntry> mime_table() {\n"
  "  static constexpr MimeTableEntry entries[] = {\n${entries}  };\n"
  "  return entries;\n"
  "}\n\n"
  "}  // namespace lumevrin::commands\n")
