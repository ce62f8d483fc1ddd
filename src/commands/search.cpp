#include "commands/search.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <string_view>

#include "core/sqlite/statement_helpers.hpp"
#include "core/text_case.hpp"

namespace lumevrin::commands {
namespace {

constexpr std::string_view kSeparator = " \u00B7 ";

// How a kind makes its second line from columns 2 and on.
enum class SubtitleRule {
  present_parts,    // columns 2 and 3, each left out when NULL; null when nothing is left
  status_and_date,  // column 2, the separator and the date part of column 3
  status,           // column 2 as it is
};

struct SearchedKind {
  std::string_view entity_type;
  std::string_view sql;
  SubtitleRule subtitle;
};

// Columns: 0 id, 1 title, then what the subtitle rule reads. The layout is kept as the
// statements have always been written.
constexpr SearchedKind kSearchedKinds[] = {
    {"person",
     "SELECT id,\n"
     "                    first_name || ' ' || last_name AS full_name,\n"
     "                    role,\n"
     "                    department\n"
     "             FROM persons\n"
     "             WHERE lower(first_name || ' ' || last_name) LIKE ?1\n"
     "                OR lower(coalesce(role,''))        LIKE ?1\n"
     "                OR lower(coalesce(department,''))  LIKE ?1\n"
     "                OR lower(coalesce(professional_email,'')) LIKE ?1\n"
     "             ORDER BY full_name\n"
     "             LIMIT 10",
     SubtitleRule::present_parts},
    {"company",
     "SELECT id, name, sector, size\n"
     "             FROM companies\n"
     "             WHERE lower(name)             LIKE ?1\n"
     "                OR lower(coalesce(sector,'')) LIKE ?1\n"
     "             ORDER BY name\n"
     "             LIMIT 10",
     SubtitleRule::present_parts},
    {"action",
     "SELECT id, title, status, scheduled_date\n"
     "             FROM actions\n"
     "             WHERE lower(title)            LIKE ?1\n"
     "                OR lower(coalesce(status,'')) LIKE ?1\n"
     "             ORDER BY scheduled_date DESC\n"
     "             LIMIT 10",
     SubtitleRule::status_and_date},
    {"project",
     "SELECT id, name, status\n"
     "             FROM projects\n"
     "             WHERE lower(name)   LIKE ?1\n"
     "                OR lower(status) LIKE ?1\n"
     "             ORDER BY name\n"
     "             LIMIT 10",
     SubtitleRule::status},
};

bool is_blank(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t offset = 0;
  while (offset < length) {
    UChar32 code_point;
    U8_NEXT(bytes, offset, length, code_point);
    if (code_point < 0 || !u_isUWhiteSpace(code_point)) return false;
  }
  return true;
}

// The date of an RFC 3339 timestamp is its first ten bytes; a shorter text, or one whose
// eleventh byte falls inside a character, is shown whole.
std::string date_part(const std::string& scheduled_date) {
  const bool cut_is_a_character_boundary =
      scheduled_date.size() > 10 && (static_cast<unsigned char>(scheduled_date[10]) & 0xC0) != 0x80;
  return cut_is_a_character_boundary ? scheduled_date.substr(0, 10) : scheduled_date;
}

// Only NULL parts are left out: an empty text still takes its place beside the separator.
std::optional<std::string> join_present(const std::optional<std::string>& first,
                                        const std::optional<std::string>& second) {
  std::string joined = first.value_or("");
  if (first && second) joined += kSeparator;
  if (second) joined += *second;
  if (joined.empty()) return std::nullopt;
  return joined;
}

Result<std::optional<std::string>> read_subtitle(const sqlite::Statement& row, SubtitleRule rule) {
  if (rule == SubtitleRule::present_parts) {
    auto first = row.optional_text(2);
    if (!first) return std::unexpected(first.error());
    auto second = row.optional_text(3);
    if (!second) return std::unexpected(second.error());
    return join_present(*first, *second);
  }
  auto status = row.text(2);
  if (!status) return std::unexpected(status.error());
  if (rule == SubtitleRule::status) return std::optional<std::string>(std::move(*status));
  auto scheduled_date = row.text(3);
  if (!scheduled_date) return std::unexpected(scheduled_date.error());
  return std::optional<std::string>(*status + std::string(kSeparator) + date_part(*scheduled_date));
}

Result<SearchResult> read_hit(const sqlite::Statement& row, const SearchedKind& kind) {
  auto id = row.text(0);
  if (!id) return std::unexpected(id.error());
  auto title = row.text(1);
  if (!title) return std::unexpected(title.error());
  auto subtitle = read_subtitle(row, kind.subtitle);
  if (!subtitle) return std::unexpected(subtitle.error());
  return SearchResult{std::move(*id), std::string(kind.entity_type), std::move(*title), std::move(*subtitle)};
}

Status append_hits(sqlite::Connection& connection, const SearchedKind& kind, const std::string& pattern,
                   std::vector<SearchResult>& hits) {
  auto statement = connection.prepare(kind.sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, pattern); !bound) return bound;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
    auto hit = read_hit(*statement, kind);
    if (!hit) return std::unexpected(hit.error());
    hits.push_back(std::move(*hit));
  }
}

}  // namespace

void write_json(models::JsonWriter& writer, const SearchResult& result) {
  writer.begin_object();
  writer.key("id").string(result.id);
  writer.key("entityType").string(result.entity_type);
  writer.key("title").string(result.title);
  writer.key("subtitle").optional_string(result.subtitle);
  writer.end_object();
}

Result<std::vector<SearchResult>> global_search(AppState& state, const std::string& query) {
  if (is_blank(query)) return std::vector<SearchResult>{};
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  // The query is searched untrimmed and unescaped: its blanks must match, and a typed % or _
  // is a wildcard.
  const std::string pattern = "%" + lower_case(query) + "%";
  std::vector<SearchResult> hits;
  for (const SearchedKind& kind : kSearchedKinds) {
    if (auto appended = append_hits(**db, kind, pattern, hits); !appended) return std::unexpected(appended.error());
  }
  return hits;
}

std::vector<CommandEntry> search_commands() {
  return {sync_command("global_search", global_search, StateArg{"state"}, TextArg{"query"})};
}

}  // namespace lumevrin::commands
