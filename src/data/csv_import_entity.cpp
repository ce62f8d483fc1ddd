#include "data/csv_import_entity.hpp"

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "core/clock.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "data/csv/csv_reader.hpp"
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

constexpr std::string_view kCompanyByName = "SELECT id FROM companies WHERE LOWER(name) = LOWER(?1) LIMIT 1";

enum class RecordOutcome { imported, duplicate, missing_required };

std::string status_of(const CsvRecord& record, std::size_t position, std::span<const StatusWord> words,
                      std::string_view otherwise) {
  const std::string word =
      lower_case(position < record.size() ? csv::trim_white_space(record[position]) : std::string_view());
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
    case CellRule::company_by_name:
      return text_or_null(text);
    case CellRule::text_or_empty:
      return CellValue(text.value_or(""));
    case CellRule::integer: {
      const auto number = text ? parse_optional_int(*text) : std::nullopt;
      if (!number) return CellValue(std::monostate{});
      return CellValue(*number);
    }
    case CellRule::action_status:
      return CellValue(status_of(record, cell.position, kActionStatuses, kDefaultActionStatus));
    case CellRule::project_status:
      return CellValue(status_of(record, cell.position, kProjectStatuses, kDefaultProjectStatus));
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

// A test that cannot run counts as no row: the record is then taken as new.
bool row_exists(sqlite::Connection& db, std::string_view sql, std::span<const CellValue> values) {
  auto statement = prepare_bound(db, sql, values);
  if (!statement) return false;
  auto row = statement->step();
  return row && *row;
}

// A look-up that fails counts as not found.
std::optional<std::string> lookup_id(sqlite::Connection& db, std::string_view sql, std::span<const CellValue> values) {
  auto statement = prepare_bound(db, sql, values);
  if (!statement) return std::nullopt;
  auto row = statement->step();
  if (!row || !*row) return std::nullopt;
  auto id = statement->text(0);
  if (!id) return std::nullopt;
  return std::move(*id);
}

std::optional<std::string> find_named(sqlite::Connection& db, const LinkedNames& links, std::string_view name) {
  if (links.match == NameMatch::whole_name) {
    const CellValue whole[] = {std::string(name)};
    return lookup_id(db, links.lookup_sql, whole);
  }
  const auto space = name.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  // Only the first space divides: "Anne Marie Dupont" is Anne and "Marie Dupont".
  const CellValue as_written[] = {std::string(name.substr(0, space)), std::string(name.substr(space + 1))};
  if (auto found = lookup_id(db, links.lookup_sql, as_written)) return found;
  const CellValue swapped[] = {as_written[1], as_written[0]};
  return lookup_id(db, links.lookup_sql, swapped);
}

// Link rows are a courtesy of the import: one that cannot be written leaves the record imported.
void link_names(sqlite::Connection& db, const LinkedNames& links, const CsvRecord& record, const std::string& id) {
  if (links.position >= record.size()) return;
  std::string_view names = record[links.position];
  while (!names.empty()) {
    const auto comma = names.find(',');
    const auto name = csv::trim_white_space(names.substr(0, comma));
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    if (name.empty()) continue;
    if (auto target = find_named(db, links, name)) {
      const CellValue pair[] = {id, std::move(*target)};
      if (auto statement = prepare_bound(db, links.link_sql, pair)) (void)statement->run();
    }
  }
}

Result<RecordOutcome> import_record(sqlite::Connection& db, const ImportedEntity& entity, const CsvRecord& record,
                                    const std::string& import_time) {
  std::vector<CellValue> values;
  for (const auto& cell : entity.cells) {
    auto value = read_value(record, cell, import_time);
    if (!value) return RecordOutcome::missing_required;
    values.push_back(std::move(*value));
  }

  std::vector<CellValue> duplicate_values;
  for (const auto index : entity.duplicate_parameters) duplicate_values.push_back(values[index]);
  if (row_exists(db, entity.duplicate_sql, duplicate_values)) return RecordOutcome::duplicate;

  for (std::size_t index = 0; index < entity.cells.size(); ++index) {
    if (entity.cells[index].rule != CellRule::company_by_name) continue;
    if (const auto* name = std::get_if<std::string>(&values[index])) {
      const CellValue by_name[] = {*name};
      values[index] = text_or_null(lookup_id(db, kCompanyByName, by_name));
    }
  }

  const std::string id = new_id();
  std::vector<CellValue> row{id};
  row.insert(row.end(), values.begin(), values.end());
  row.emplace_back(import_time);
  row.emplace_back(import_time);
  auto insert = prepare_bound(db, entity.insert_sql, row);
  if (!insert) return std::unexpected(insert.error());
  if (auto inserted = insert->run(); !inserted) return std::unexpected(inserted.error());

  if (entity.links) link_names(db, *entity.links, record, id);
  return RecordOutcome::imported;
}

}  // namespace

Result<ImportResult> import_csv(AppState& state, const std::string& csv_path, const ImportedEntity& entity) {
  auto reader = csv::CsvReader::open(csv_path, {.trim = true});
  if (!reader) return std::unexpected(AppError::other("Cannot open CSV: " + reader.error().inner()));
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());

  // One time for every row of the import, taken before the first record.
  const std::string import_time = now_timestamp();
  ImportResult result;
  (void)reader->next();  // the header row: cells are taken by position, so it is never read
  for (std::uint64_t index = 0;; ++index) {
    auto record = reader->next();
    if (!record) break;
    const std::string row = "row " + std::to_string(index + 2);
    if (!*record) {
      result.errors.push_back(row + ": " + record->error().inner());
      continue;
    }
    auto outcome = import_record(**db, entity, **record, import_time);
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
