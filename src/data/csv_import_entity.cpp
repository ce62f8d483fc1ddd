/*
 * Imports a CSV file into one table, following the cells, SQL and links described by an
 * ImportedEntity. import_csv opens the file, takes the lock, reads the stored names once and
 * passes the records one by one to import_record. That function converts the cells, tests for a
 * duplicate, turns company names into ids, inserts the row and links the names listed in a cell.
 * The stored names grow with the inserted records, so a repeat further down the same file is a
 * duplicate too. An unusable record is noted and the loop goes on, while a failed insert ends the
 * import.
 */
#include "data/csv_import_entity.hpp"

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "core/clock.hpp"
#include "core/utf8.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "data/csv/csv_reader.hpp"
#include "data/csv_import_names.hpp"
#include "data/csv_import_values.hpp"

namespace lumevrin::data {
namespace {

using csv::CsvRecord;

// A value bound to a statement; monostate binds NULL.
using CellValue = std::variant<std::monostate, std::string, std::int64_t>;

struct StatusWord {
  std::string_view lower_case_word;
  std::string_view stored;
};

// Compared after trimming and full lower-casing; any other word keeps the default.
constexpr StatusWord kActionStatuses[] = {
    {"done", "done"},
    {"fait", "done"},
    {"termine", "done"},
    {"terminé", "done"},
    {"en cours", "in progress"},
    {"in progress", "in progress"},
};
constexpr std::string_view kDefaultActionStatus = "to do";
constexpr StatusWord kProjectStatuses[] = {{"inactive", "Inactive"}, {"inactif", "Inactive"}};
constexpr std::string_view kDefaultProjectStatus = "Active";

enum class RecordOutcome { imported, duplicate, missing_required };

std::string status_of(const CsvRecord& record, std::size_t position, std::span<const StatusWord> words,
                      std::string_view otherwise) {
  // A record too short to hold the cell reads as an empty word, which matches no entry and gives
  // the default. " En Cours " becomes "en cours" and is stored as "in progress".
  const std::string word =
      lower_case(position < record.size() ? trim_white_space(record[position]) : std::string_view());
  for (const auto& known : words) {
    if (word == known.lower_case_word) return std::string(known.stored);
  }
  return std::string(otherwise);
}

CellValue text_or_null(const std::optional<std::string>& text) {
  if (!text) return std::monostate{};
  return *text;
}

// None only for a required cell that is empty.
std::optional<CellValue> read_value(const CsvRecord& record, const ImportedCell& cell, const std::string& import_time) {
  auto text = optional_text_cell(record, cell.position);
  switch (cell.rule) {
    case CellRule::required_text:
      if (!text) return std::nullopt;
      return CellValue(std::move(*text));
    case CellRule::optional_text:
    // A company cell still holds the name as written here; import_record replaces it with an id
    // after the duplicate test.
    case CellRule::company_by_name:
      return text_or_null(text);
    case CellRule::text_or_empty:
      return CellValue(text.value_or(""));
    case CellRule::integer: {
      // Text that yields no number is stored as NULL, as an empty cell is; it does not make the
      // record an error.
      const auto number = text ? parse_optional_int(*text) : std::nullopt;
      if (!number) return CellValue(std::monostate{});
      return CellValue(*number);
    }
    case CellRule::action_status:
      return CellValue(status_of(record, cell.position, kActionStatuses, kDefaultActionStatus));
    case CellRule::project_status:
      return CellValue(status_of(record, cell.position, kProjectStatuses, kDefaultProjectStatus));
    // This rule does not give NULL: when no date can be parsed, the import day stands in. The
    // plain date rule below stores NULL instead.
    case CellRule::scheduled_date:
      // The import day is the date part of the import time, both in UTC.
      return CellValue(parse_optional_date(text.value_or("")).value_or(import_time.substr(0, 10)));
    case CellRule::date:
      return text_or_null(text ? parse_optional_date(*text) : std::nullopt);
  }
  return std::nullopt;
}

Result<sqlite::Statement> prepare_bound(sqlite::Connection& db, std::string_view sql,
                                        std::span<const CellValue> values) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  for (std::size_t index = 0; index < values.size(); ++index) {
    // SQLite numbers its parameters from 1, so values[0] is bound to ?1 and the span must follow
    // the statement's numbering.
    const int parameter = static_cast<int>(index + 1);
    const auto bound = std::visit(
        [&](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
            return statement->bind(parameter, std::nullopt);
          } else {
            return statement->bind(parameter, value);
          }
        },
        values[index]);
    if (!bound) return std::unexpected(bound.error());
  }
  return std::move(*statement);
}

// What an import compares its records with, read once when it begins.
struct ImportNames {
  StoredNames stored;                       // the table's records, for the duplicate test
  std::optional<StoredNames> companies;     // for a company named in a cell
  std::optional<StoredNames> link_targets;  // for the names of the linked cell

  static ImportNames read(sqlite::Connection& db, const ImportedEntity& entity) {
    ImportNames names{StoredNames::read(db, entity.stored), std::nullopt, std::nullopt};
    for (const auto& cell : entity.cells) {
      // The companies are read only for an entity that has such a cell, and import_record relies
      // on this same rule when it dereferences names.companies.
      if (cell.rule == CellRule::company_by_name) names.companies = StoredNames::read(db, kCompaniesByName);
    }
    if (entity.links) names.link_targets = StoredNames::read(db, entity.links->targets);
    return names;
  }
};

// The compared values of a record; none when one of them is NULL, which equals nothing (the
// compared cells are never numbers).
std::optional<std::vector<std::string_view>> compared_values(std::span<const CellValue> values,
                                                             std::span<const std::size_t> indexes) {
  // The result holds views of the strings in `values`, so it is valid only while those elements
  // stay unchanged.
  std::vector<std::string_view> compared;
  for (const auto index : indexes) {
    const auto* text = std::get_if<std::string>(&values[index]);
    if (!text) return std::nullopt;
    compared.push_back(*text);
  }
  return compared;
}

std::optional<std::string> find_named(const StoredNames& targets, NameMatch match, std::string_view name) {
  if (match == NameMatch::whole_name) {
    const std::string_view whole[] = {name};
    return targets.find(whole);
  }
  const auto space = name.find(' ');
  // A single word cannot be split into first and last name, so it finds nobody.
  if (space == std::string_view::npos) return std::nullopt;
  // Only the first space divides: "Anne Marie Dupont" is Anne and "Marie Dupont".
  const std::string_view as_written[] = {name.substr(0, space), name.substr(space + 1)};
  // The written order is tried first and wins when both orders are stored. For "Dupont Marie Anne"
  // the second try looks for first name "Marie Anne" and last name "Dupont".
  if (auto found = targets.find(as_written)) return found;
  const std::string_view swapped[] = {as_written[1], as_written[0]};
  return targets.find(swapped);
}

// Link rows are a courtesy of the import: one that cannot be written leaves the record imported.
void link_names(sqlite::Connection& db, const LinkedNames& links, const StoredNames& targets, const CsvRecord& record,
                const std::string& id) {
  if (links.position >= record.size()) return;
  std::string_view names = record[links.position];
  while (!names.empty()) {
    const auto comma = names.find(',');
    // Without a comma, substr takes all that is left, and `names` becomes empty, which ends the
    // loop. "A, ,B" yields "A" and "B", as the blank piece is skipped below.
    const auto name = trim_white_space(names.substr(0, comma));
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    if (name.empty()) continue;
    // A name without a stored match is passed over, with no entry in the import's errors.
    if (auto target = find_named(targets, links.match, name)) {
      const CellValue pair[] = {id, std::move(*target)};
      if (auto statement = prepare_bound(db, links.link_sql, pair)) (void)statement->run();
    }
  }
}

Result<RecordOutcome> import_record(sqlite::Connection& db, const ImportedEntity& entity, ImportNames& names,
                                    const CsvRecord& record, const std::string& import_time) {
  std::vector<CellValue> values;
  for (const auto& cell : entity.cells) {
    auto value = read_value(record, cell, import_time);
    // Returning here leaves the database untouched, since nothing has been written for this record
    // yet.
    if (!value) return RecordOutcome::missing_required;
    values.push_back(std::move(*value));
  }

  // Views into `values`: the company cells, which the look-up below replaces, are never compared.
  const auto compared = compared_values(values, entity.duplicate_parameters);
  // With a NULL among the compared values there is nothing to test, and the record is inserted
  // even if a similar one is stored.
  if (compared && names.stored.contains(*compared)) return RecordOutcome::duplicate;

  for (std::size_t index = 0; index < entity.cells.size(); ++index) {
    if (entity.cells[index].rule != CellRule::company_by_name) continue;
    if (const auto* name = std::get_if<std::string>(&values[index])) {
      const std::string_view by_name[] = {*name};
      // An unknown company becomes NULL, and its name is not kept. The look-up is complete before
      // the assignment replaces the string that by_name views.
      values[index] = text_or_null(names.companies->find(by_name));
    }
  }

  const std::string id = new_id();
  std::vector<CellValue> row{id};
  // The order must match the insert's parameters: with three cells, the id is ?1, the cells ?2 to
  // ?4 and the times ?5 and ?6. The values are copied, not moved, because `compared` still views
  // them for the add below.
  row.insert(row.end(), values.begin(), values.end());
  row.emplace_back(import_time);
  row.emplace_back(import_time);
  auto insert = prepare_bound(db, entity.insert_sql, row);
  if (!insert) return std::unexpected(insert.error());
  if (auto inserted = insert->run(); !inserted) return std::unexpected(inserted.error());
  if (compared) names.stored.add(*compared, id);

  // The links come after the insert because their rows refer to the new record's id.
  if (entity.links) link_names(db, *entity.links, *names.link_targets, record, id);
  return RecordOutcome::imported;
}

}  // namespace

Result<ImportResult> import_csv(AppState& state, const std::string& csv_path, const ImportedEntity& entity) {
  // The file is opened before the lock is taken, so one that cannot be opened fails without
  // waiting for the database.
  auto reader = csv::CsvReader::open(csv_path, {.trim = true});
  if (!reader) return std::unexpected(AppError::other("Cannot open CSV: " + reader.error().inner()));
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());

  // One time for every row of the import, taken before the first record.
  const std::string import_time = now_timestamp();
  ImportNames names = ImportNames::read(**db, entity);
  ImportResult result;
  (void)reader->next();  // the header row: cells are taken by position, so it is never read
  for (std::uint64_t index = 0;; ++index) {
    auto record = reader->next();
    if (!record) break;
    // The header counts as row 1, so index 0 is row 2. Records are counted, not lines: a quoted
    // line break or a skipped blank line does not advance the number.
    const std::string row = "row " + std::to_string(index + 2);
    if (!*record) {
      result.errors.push_back(row + ": " + record->error().inner());
      // The reader can go on after a bad record, and the index still advances, so later row
      // numbers stay right.
      continue;
    }
    auto outcome = import_record(**db, entity, names, **record, import_time);
    if (!outcome) return std::unexpected(outcome.error());
    switch (*outcome) {
      case RecordOutcome::imported:
        ++result.imported;
        break;
      case RecordOutcome::duplicate:
        ++result.skipped;
        break;
      case RecordOutcome::missing_required:
        result.errors.push_back(row + std::string(entity.missing_required));
        break;
    }
  }
  return result;
}

}  // namespace lumevrin::data
