#include "data/csv_export.hpp"

#include <array>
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

// One column of an entity's file: its header (the record's JSON member name) and the member its
// cells come from. Lists are joined with `separator`.
template <class Record>
struct CsvColumn {
  std::string_view header;
  std::variant<std::string Record::*, std::optional<std::string> Record::*, std::optional<std::int32_t> Record::*,
               std::optional<std::int64_t> Record::*, std::vector<std::string> Record::*>
      member;
  std::string_view separator = {};
};

// A spreadsheet runs a cell that begins with one of these as a formula when the file is
// opened; the apostrophe in front makes it text there. Only text members go through this: a
// number column's "-2" stays a number.
std::string as_inert_text(std::string text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
    text.insert(text.begin(), '\'');
  }
  return text;
}

std::string cell_text(const std::string& value, std::string_view) { return as_inert_text(value); }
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
  return as_inert_text(std::move(joined));
}

using models::Action;
using models::Company;
using models::Person;
using models::Project;

// A person's birthday and secondary sources and a company's projects have no column.
constexpr std::array<CsvColumn<Person>, 15> kPersonColumns = {{
    {"id", &Person::id},
    {"firstName", &Person::first_name},
    {"lastName", &Person::last_name},
    {"department", &Person::department},
    {"role", &Person::role},
    {"mobilePhone", &Person::mobile_phone},
    {"professionalEmail", &Person::professional_email},
    {"otherEmails", &Person::other_emails, "; "},
    {"additionalInformation", &Person::additional_information},
    {"circleOfRelation", &Person::circle_of_relation},
    {"currentCompanyId", &Person::current_company_id},
    {"primarySourceId", &Person::primary_source_id},
    {"directManagerId", &Person::direct_manager_id},
    {"createdAt", &Person::created_at},
    {"updatedAt", &Person::updated_at},
}};

constexpr std::array<CsvColumn<Company>, 11> kCompanyColumns = {{
    {"id", &Company::id},
    {"name", &Company::name},
    {"website", &Company::website},
    {"sector", &Company::sector},
    {"size", &Company::size},
    {"numberOfEmployees", &Company::number_of_employees},
    {"description", &Company::description},
    {"priority", &Company::priority},
    {"parentCompanyId", &Company::parent_company_id},
    {"createdAt", &Company::created_at},
    {"updatedAt", &Company::updated_at},
}};

constexpr std::array<CsvColumn<Action>, 11> kActionColumns = {{
    {"id", &Action::id},
    {"title", &Action::title},
    {"status", &Action::status},
    {"preparation", &Action::preparation},
    {"conclusion", &Action::conclusion},
    {"scheduledDate", &Action::scheduled_date},
    {"completedDate", &Action::completed_date},
    {"discussionType", &Action::discussion_type},
    {"toPersonIds", &Action::to_person_ids, ";"},
    {"createdAt", &Action::created_at},
    {"updatedAt", &Action::updated_at},
}};

constexpr std::array<CsvColumn<Project>, 7> kProjectColumns = {{
    {"id", &Project::id},
    {"name", &Project::name},
    {"description", &Project::description},
    {"status", &Project::status},
    {"companyIds", &Project::company_ids, ";"},
    {"createdAt", &Project::created_at},
    {"updatedAt", &Project::updated_at},
}};

template <class Record>
using LoadAll = Result<std::vector<Record>> (*)(sqlite::Connection&);

template <class Record>
Status write_entity(csv::CsvWriter& writer, sqlite::Connection& db, std::span<const CsvColumn<Record>> columns,
                    LoadAll<Record> load_all) {
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  for (const auto& column : columns) cells.emplace_back(column.header);
  if (auto written = writer.write_row(cells); !written) return written;

  auto records = load_all(db);
  if (!records) return std::unexpected(records.error());
  for (const Record& record : *records) {
    cells.clear();
    for (const auto& column : columns) {
      cells.push_back(std::visit([&](auto member) { return cell_text(record.*member, column.separator); },
                                 column.member));
    }
    if (auto written = writer.write_row(cells); !written) return written;
  }
  return {};
}

Status write_entity(csv::CsvWriter& writer, sqlite::Connection& db, CsvEntity entity) {
  switch (entity) {
    case CsvEntity::Persons:
      return write_entity<Person>(writer, db, kPersonColumns, store::load_all_persons);
    case CsvEntity::Companies:
      return write_entity<Company>(writer, db, kCompanyColumns, store::load_all_companies);
    case CsvEntity::Actions:
      return write_entity<Action>(writer, db, kActionColumns, store::load_all_actions);
    case CsvEntity::Projects:
      return write_entity<Project>(writer, db, kProjectColumns, store::load_all_projects);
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
  auto writer = csv::CsvWriter::create(target, &*protect);
  if (!writer) return std::unexpected(writer.error());
  if (auto written = write_entity(*writer, **db, entity); !written) return std::unexpected(written.error());
  if (auto flushed = writer->flush(); !flushed) return std::unexpected(flushed.error());
  return path;
}

}  // namespace lumevrin::data
