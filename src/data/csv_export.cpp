/*
 * Writes the records of one entity to a CSV file: a header row of field names, then one row per
 * record, both driven by the same field table so that headers and cells line up. export_csv takes
 * the database lock, prepares the target and opens the writer; write_entity then picks the field
 * table and loader for the entity. The flush comes last, and an error at an earlier step returns
 * before it, so the target is left unreplaced.
 */
#include "data/csv_export.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "store/actions.hpp"
#include "store/companies.hpp"
#include "store/persons.hpp"
#include "store/projects.hpp"
#include "data/csv/csv_writer.hpp"
#include "data/export_target.hpp"

namespace lumevrin::data {
namespace {

// A spreadsheet runs a cell that begins with one of these as a formula when the file is
// opened; the apostrophe in front makes it text there. Only text members go through this: a
// number column's "-2" stays a number.
std::string as_inert_text(std::string text) {
  // The emptiness test comes first because front() on an empty string is undefined. "=1+1" becomes
  // "'=1+1", while "1=1" stays as it is.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
    text.insert(text.begin(), '\'');
  }
  return text;
}

std::string cell_text(const std::string& value, std::string_view) { return as_inert_text(value); }
// An absent text and an empty one both give an empty cell, so the file does not tell them apart.
std::string cell_text(const std::optional<std::string>& value, std::string_view) {
  return as_inert_text(value.value_or(""));
}
template <class Integer>
std::string cell_text(const std::optional<Integer>& value, std::string_view) {
  return value ? std::to_string(*value) : std::string();
}
std::string cell_text(const std::vector<std::string>& values, std::string_view separator) {
  std::string joined;
  for (std::size_t index = 0; index < values.size(); ++index) {
    if (index > 0) joined.append(separator);
    joined.append(values[index]);
  }
  // The guard looks at the joined text, not at the single values: "a" and "=b" joined by ";" give
  // "a;=b", which keeps its form because it begins with "a".
  return as_inert_text(std::move(joined));
}

using models::Action;
using models::Company;
using models::Person;
using models::Project;

template <class Record>
using LoadAll = Result<std::vector<Record>> (*)(sqlite::Connection&);

// The fields the file has a column for, headed by their JSON names, in the order of the JSON form.
template <class Record, class Input>
Status write_entity(csv::CsvWriter& writer, sqlite::Connection& db,
                    std::span<const models::RecordField<Record, Input>> fields, LoadAll<Record> load_all) {
  std::vector<std::string> cells;
  for (const auto& field : fields) {
    if (field.in_csv) cells.emplace_back(field.name);
  }
  if (auto written = writer.write_row(cells); !written) return written;

  auto records = load_all(db);
  if (!records) return std::unexpected(records.error());
  for (const Record& record : *records) {
    cells.clear();
    for (const auto& field : fields) {
      if (!field.in_csv) continue;
      // The field holds a pointer to member, and the type of that member selects the cell_text
      // overload at compile time. A new member type in the field tables needs an overload of its
      // own, or this does not compile.
      cells.push_back(std::visit([&](auto member) { return cell_text(record.*member, field.csv_separator); },
                                 field.member));
    }
    if (auto written = writer.write_row(cells); !written) return written;
  }
  return {};
}

Status write_entity(csv::CsvWriter& writer, sqlite::Connection& db, CsvEntity entity) {
  switch (entity) {
    case CsvEntity::Persons:
      return write_entity<Person, models::PersonInput>(writer, db, models::kPersonFields, store::load_all_persons);
    case CsvEntity::Companies:
      return write_entity<Company, models::CompanyInput>(writer, db, models::kCompanyFields, store::load_all_companies);
    case CsvEntity::Actions:
      return write_entity<Action, models::ActionInput>(writer, db, models::kActionFields, store::load_all_actions);
    case CsvEntity::Projects:
      return write_entity<Project, models::ProjectInput>(writer, db, models::kProjectFields, store::load_all_projects);
  }
  return {};
}

}  // namespace

Result<std::string> export_csv(AppState& state, CsvEntity entity, const std::string& path) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());

  const std::filesystem::path target(path);
  auto protect = prepare_export_target(state, target);
  if (!protect) return std::unexpected(protect.error());
  // `protect` is declared before the writer and so outlives it, which keeps the pointer passed
  // here valid for the writer's whole life.
  auto writer = csv::CsvWriter::create(target, &*protect);
  if (!writer) return std::unexpected(writer.error());
  if (auto written = write_entity(*writer, **db, entity); !written) return std::unexpected(written.error());
  if (auto flushed = writer->flush(); !flushed) return std::unexpected(flushed.error());
  return path;
}

}  // namespace lumevrin::data
