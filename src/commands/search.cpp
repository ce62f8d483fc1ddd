#include "commands/search.hpp"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "commands/search_text.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "core/text_case.hpp"
#include "core/utf8.hpp"

namespace lumevrin::commands {
namespace {

constexpr std::string_view kSeparator = " \u00B7 ";

// How a kind makes its second line from columns 2 and on.
enum class SubtitleRule {
  present_parts,    // columns 2 and 3, each left out when NULL; null when nothing is left
  status_and_date,  // column 2, the separator and the date part of column 3
  status,           // column 2 as it is
};

// The columns of each kind: 0 id, 1 title, then what the subtitle rule reads, then the searched
// texts as SQLite's lower() would see them (NULL left out where the rule says so).
constexpr std::string_view kPersonColumns =
    "SELECT id, first_name || ' ' || last_name AS full_name, role, department,"
    " CAST(coalesce(role, '') AS TEXT), CAST(coalesce(department, '') AS TEXT),"
    " CAST(coalesce(professional_email, '') AS TEXT)";
constexpr std::string_view kCompanyColumns =
    "SELECT id, name, sector, size, CAST(name AS TEXT), CAST(coalesce(sector, '') AS TEXT)";
constexpr std::string_view kActionColumns =
    "SELECT id, title, status, scheduled_date, CAST(title AS TEXT), CAST(coalesce(status, '') AS TEXT)";
constexpr std::string_view kProjectColumns = "SELECT id, name, status, CAST(name AS TEXT), CAST(status AS TEXT)";

// One kind as the search reads it. The answer order ends with the id, so rows that tie come
// in one order whichever way they are read; each order has a covering index of its own.
struct SearchedKind {
  std::string entity_type;
  // Every row, in answer order.
  std::string walk_sql;
  // The rowid of every row, in answer order.
  std::string walk_rowids_sql;
  // The rows whose rowids ?1 lists as a JSON array, in answer order.
  std::string candidates_sql;
  // The rowids of the rows the trigram index finds for the full-text query ?1, at most ?2, in
  // ascending order (the index's own).
  std::string index_sql;
  // The index's trigrams from ?1 up to ?2, with the number of rows holding each.
  std::string terms_sql;
  // The highest rowid: at least the number of rows, and near it while few rows are deleted.
  std::string last_rowid_sql;
  SubtitleRule subtitle;
  std::vector<int> searched_columns;
};

// A kind's statements, from its table (whose index is `<table>_search`), its columns and its
// answer order.
SearchedKind searched_kind(std::string_view entity_type, std::string_view table, std::string_view columns,
                           std::string_view order, SubtitleRule subtitle, std::vector<int> searched_columns) {
  const std::string from = " FROM " + std::string(table);
  const std::string ordered = " ORDER BY " + std::string(order);
  const std::string index = std::string(table) + "_search";
  return {.entity_type = std::string(entity_type),
          .walk_sql = std::string(columns) + from + ordered,
          .walk_rowids_sql = "SELECT rowid" + from + ordered,
          .candidates_sql = std::string(columns) + from + " WHERE rowid IN (SELECT value FROM json_each(?1))" + ordered,
          .index_sql = "SELECT rowid FROM " + index + " WHERE " + index + " MATCH ?1 ORDER BY rowid LIMIT ?2",
          .terms_sql = "SELECT term, doc FROM " + index + "_terms WHERE term >= ?1 AND term < ?2",
          .last_rowid_sql = "SELECT max(rowid)" + from,
          .subtitle = subtitle,
          .searched_columns = std::move(searched_columns)};
}

const std::vector<SearchedKind>& searched_kinds() {
  static const std::vector<SearchedKind> kinds = {
      searched_kind("person", "persons", kPersonColumns, "first_name || ' ' || last_name, id",
                    SubtitleRule::present_parts, {1, 4, 5, 6}),
      searched_kind("company", "companies", kCompanyColumns, "name, id", SubtitleRule::present_parts, {4, 5}),
      searched_kind("action", "actions", kActionColumns, "scheduled_date DESC, id", SubtitleRule::status_and_date,
                    {4, 5}),
      searched_kind("project", "projects", kProjectColumns, "name, id", SubtitleRule::status, {3, 4}),
  };
  return kinds;
}

constexpr std::size_t kHitsPerKind = 10;

// Up to this many rows found by the index are read at once, sorted and checked.
constexpr std::size_t kFewCandidates = 500;
// More found rows are met in answer order: the rowids are walked through the covering index and
// the found rows among them read and checked, so ten hits come soon. Should they not (the found
// rows sort late: a first name that begins with É), the walk gives up after four rowids per
// found row and the found rows are read at once after all.
constexpr std::size_t kWalkRowsPerCandidate = 4;
// Past this many (or, for a run of one or two characters, past half the rows), a query is so
// common that every row is checked on the walk (as is a query without a literal character the
// index can look up: "%", "_").
constexpr std::int64_t kMostCandidates = 20'000;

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

// The rowids of the rows the index finds for the full-text query, or none when they are too many.
Result<std::optional<std::vector<std::int64_t>>> index_rowids(sqlite::Connection& connection,
                                                              const SearchedKind& kind,
                                                              const std::string& full_text_query) {
  auto statement = connection.prepare(kind.index_sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind_all(full_text_query, kMostCandidates + 1); !bound) {
    return std::unexpected(bound.error());
  }
  std::vector<std::int64_t> rowids;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<std::vector<std::int64_t>>(std::move(rowids));
    if (static_cast<std::int64_t>(rowids.size()) >= kMostCandidates) return std::optional<std::vector<std::int64_t>>();
    auto rowid = statement->int64(0);
    if (!rowid) return std::unexpected(rowid.error());
    rowids.push_back(*rowid);
  }
}

// The trigrams that begin with `run` (one or two characters), or none when more than
// `most_rows` rows hold them (counted by trigram: a row holding two counts twice). No trigram
// means no row holds the run.
Result<std::optional<std::vector<std::string>>> trigrams_beginning_with(sqlite::Connection& connection,
                                                                         const SearchedKind& kind,
                                                                         const std::string& run,
                                                                         std::int64_t most_rows) {
  auto statement = connection.prepare(kind.terms_sql);
  if (!statement) return std::unexpected(statement.error());
  // No UTF-8 text holds the byte FF: every text that begins with the run sorts below this.
  if (auto bound = statement->bind_all(run, run + "\xFF"); !bound) return std::unexpected(bound.error());
  std::vector<std::string> terms;
  std::int64_t rows = 0;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<std::vector<std::string>>(std::move(terms));
    auto term = statement->text(0);
    if (!term) return std::unexpected(term.error());
    auto holding = statement->int64(1);
    if (!holding) return std::unexpected(holding.error());
    rows += *holding;
    if (rows > most_rows) return std::optional<std::vector<std::string>>();
    terms.push_back(std::move(*term));
  }
}

Result<std::int64_t> last_rowid_of(sqlite::Connection& connection, const SearchedKind& kind) {
  auto statement = connection.prepare(kind.last_rowid_sql);
  if (!statement) return std::unexpected(statement.error());
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  auto last = statement->optional_int64(0);
  if (!last) return std::unexpected(last.error());
  return last->value_or(0);
}

// The search's match rule, on both sides folded by the same Unicode rules.
Result<bool> matches(const sqlite::Statement& row, const SearchedKind& kind, std::string_view pattern) {
  for (const int column : kind.searched_columns) {
    auto text = row.optional_text(column);
    if (!text) return std::unexpected(text.error());
    if (*text && like_matches(fold_for_search(**text), pattern)) return true;
  }
  return false;
}

// The short runs that more rows of a kind hold than the index hands over. Finding that out
// reads the index rows of each trigram the run begins, most of a search's time for a common
// letter, so it is remembered. The answer only decides how the rows are read, never which
// match: should the run have become rarer since, every row is still read and checked.
class CommonRuns {
 public:
  bool holds(std::string_view kind, std::string_view run) const {
    const std::lock_guard lock(mutex_);
    return runs_.contains(key(kind, run));
  }
  void add(std::string_view kind, std::string_view run) {
    const std::lock_guard lock(mutex_);
    // Runs are of one or two characters; a full set is only ever the result of odd queries.
    if (runs_.size() >= kMostKept) runs_.clear();
    runs_.insert(key(kind, run));
  }

 private:
  static constexpr std::size_t kMostKept = 4096;
  static std::string key(std::string_view kind, std::string_view run) {
    return std::string(kind).append(1, '\0').append(run);
  }
  mutable std::mutex mutex_;
  std::unordered_set<std::string> runs_;
};

CommonRuns common_runs;

struct IndexKeys {
  std::string full_text_query;  // the runs of three or more
  std::string short_run;        // else the longest run of one or two
};

// What the index says about a kind: nothing to narrow (every row is a candidate), no row can
// match, or the rowids of the rows that may, in ascending order.
struct Candidates {
  bool every_row = false;
  std::vector<std::int64_t> rowids;
};

Result<Candidates> candidates_of(sqlite::Connection& connection, const SearchedKind& kind, const IndexKeys& keys) {
  std::string full_text_query = keys.full_text_query;
  if (full_text_query.empty()) {
    if (keys.short_run.empty() || common_runs.holds(kind.entity_type, keys.short_run)) {
      return Candidates{.every_row = true};
    }
    auto last_rowid = last_rowid_of(connection, kind);
    if (!last_rowid) return std::unexpected(last_rowid.error());
    // A run held by half the rows is met within a few rows of the walk, sooner than the index
    // lists them. Only a run more common than the index hands over is remembered: a kind's
    // rows grow, and a run common among a few rows may be rare among many.
    const std::int64_t most_rows = std::min(kMostCandidates, *last_rowid / 2);
    auto terms = trigrams_beginning_with(connection, kind, keys.short_run, most_rows);
    if (!terms) return std::unexpected(terms.error());
    if (!*terms) {
      if (most_rows == kMostCandidates) common_runs.add(kind.entity_type, keys.short_run);
      return Candidates{.every_row = true};
    }
    if ((*terms)->empty()) return Candidates{};
    full_text_query = any_term_query(**terms);
  }
  auto rowids = index_rowids(connection, kind, full_text_query);
  if (!rowids) return std::unexpected(rowids.error());
  if (!*rowids) return Candidates{.every_row = true};
  return Candidates{.rowids = std::move(**rowids)};
}

std::string json_array(const std::vector<std::int64_t>& rowids) {
  std::string json = "[";
  for (const std::int64_t rowid : rowids) {
    if (json.size() > 1) json += ',';
    json += std::to_string(rowid);
  }
  return json + "]";
}

// Reads rows in answer order and appends the first `wanted` that match.
Status read_hits(sqlite::Statement& statement, const SearchedKind& kind, const std::string& pattern,
                 std::size_t wanted, std::vector<SearchResult>& hits) {
  for (std::size_t hit_count = 0; hit_count < wanted;) {
    auto row = statement.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
    auto matched = matches(statement, kind, pattern);
    if (!matched) return std::unexpected(matched.error());
    if (!*matched) continue;
    auto hit = read_hit(statement, kind);
    if (!hit) return std::unexpected(hit.error());
    hits.push_back(std::move(*hit));
    ++hit_count;
  }
  return {};
}

// The rows `rowids` lists, in answer order: the first `wanted` that match are appended.
Status read_candidates(sqlite::Connection& connection, const SearchedKind& kind, const std::string& pattern,
                       const std::vector<std::int64_t>& rowids, std::size_t wanted, std::vector<SearchResult>& hits) {
  auto statement = connection.prepare(kind.candidates_sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, json_array(rowids)); !bound) return bound;
  return read_hits(*statement, kind, pattern, wanted, hits);
}

// The rowids the index found, asked about one by one on the walk: a bit for each rowid between
// the lowest and the highest found, unless they lie so far apart that a search of the ascending
// rowids takes less memory.
class FoundRows {
 public:
  explicit FoundRows(const std::vector<std::int64_t>& ascending) : ascending_(ascending) {
    const auto span = static_cast<std::uint64_t>(ascending.back()) - static_cast<std::uint64_t>(ascending.front());
    if (span / kMostBitsPerRow >= ascending.size()) return;
    lowest_ = ascending.front();
    bits_.resize(span + 1);
    for (const std::int64_t rowid : ascending) bits_[static_cast<std::uint64_t>(rowid - lowest_)] = true;
  }

  bool contains(std::int64_t rowid) const {
    if (bits_.empty()) return std::ranges::binary_search(ascending_, rowid);
    const auto offset = static_cast<std::uint64_t>(rowid) - static_cast<std::uint64_t>(lowest_);
    return offset < bits_.size() && bits_[offset];
  }

 private:
  static constexpr std::uint64_t kMostBitsPerRow = 64;
  const std::vector<std::int64_t>& ascending_;
  std::int64_t lowest_ = 0;
  std::vector<bool> bits_;
};

// Walks the kind's rowids in answer order (the covering index alone, no row is read) and reads
// the rows `found` holds as they come, a few at once, checking them by the rule. Gives up
// (false) after `most_rows` rowids: the found rows then sort late, and are read at once sooner.
Result<bool> read_found_in_order(sqlite::Connection& connection, const SearchedKind& kind, const std::string& pattern,
                                 const FoundRows& found, std::size_t most_rows,
                                 std::vector<SearchResult>& hits) {
  auto walk = connection.prepare(kind.walk_rowids_sql);
  if (!walk) return std::unexpected(walk.error());
  const std::size_t enough = hits.size() + kHitsPerKind;
  std::vector<std::int64_t> batch;
  // The found rows nearly always match; should many not, each batch is twice the last.
  std::size_t batch_size = kHitsPerKind;
  for (std::size_t rows = 0; hits.size() < enough; ++rows) {
    if (rows == most_rows) return false;
    auto row = walk->step();
    if (!row) return std::unexpected(row.error());
    if (*row) {
      auto rowid = walk->int64(0);
      if (!rowid) return std::unexpected(rowid.error());
      if (found.contains(*rowid)) batch.push_back(*rowid);
    }
    if (batch.size() == batch_size || (!*row && !batch.empty())) {
      if (auto read = read_candidates(connection, kind, pattern, batch, enough - hits.size(), hits); !read) {
        return std::unexpected(read.error());
      }
      batch.clear();
      batch_size *= 2;
    }
    if (!*row) break;
  }
  return true;
}

Status append_hits(sqlite::Connection& connection, const SearchedKind& kind, const std::string& pattern,
                   const IndexKeys& keys, std::vector<SearchResult>& hits) {
  auto candidates = candidates_of(connection, kind, keys);
  if (!candidates) return std::unexpected(candidates.error());
  if (candidates->every_row) {
    auto walk = connection.prepare(kind.walk_sql);
    if (!walk) return std::unexpected(walk.error());
    return read_hits(*walk, kind, pattern, kHitsPerKind, hits);
  }
  const std::vector<std::int64_t>& rowids = candidates->rowids;
  if (rowids.empty()) return {};
  if (rowids.size() > kFewCandidates) {
    const std::size_t before = hits.size();
    auto read = read_found_in_order(connection, kind, pattern, FoundRows(rowids), kWalkRowsPerCandidate * rowids.size(),
                                    hits);
    if (!read) return std::unexpected(read.error());
    if (*read) return {};
    hits.resize(before);
  }
  return read_candidates(connection, kind, pattern, rowids, kHitsPerKind, hits);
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
  if (trim_white_space(query).empty()) return std::vector<SearchResult>{};
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  // The query is searched untrimmed and unescaped: its blanks must match, and a typed % or _
  // is a wildcard.
  const std::string folded = fold_for_search(query);
  const std::string pattern = "%" + folded + "%";
  const IndexKeys keys{index_query(folded), short_run(folded)};
  std::vector<SearchResult> hits;
  for (const SearchedKind& kind : searched_kinds()) {
    if (auto appended = append_hits(**db, kind, pattern, keys, hits); !appended) {
      return std::unexpected(appended.error());
    }
  }
  return hits;
}

std::vector<CommandEntry> search_commands() {
  return {sync_command("global_search", global_search, StateArg{"state"}, TextArg{"query"})};
}

}  // namespace lumevrin::commands
