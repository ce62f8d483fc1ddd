#include "data/json_import.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "core/file_io.hpp"
#include "core/files/regular_file.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/transaction.hpp"
#include "models/full_dump.hpp"

namespace lumevrin::data {
namespace {

using models::Action;
using models::Company;
using models::Person;
using models::Project;

// A record member and the column it is stored in. A list member (a person's other e-mails) is
// stored as its compact JSON text.
template <class Record>
struct StoredColumn {
  std::string_view column;
  std::variant<std::string Record::*, std::optional<std::string> Record::*, std::optional<std::int32_t> Record::*,
               std::optional<std::int64_t> Record::*, std::vector<std::string> Record::*>
      member;
};

// A list of ids kept as rows (owner, target) of a link table.
template <class Record>
struct StoredLinks {
  std::string_view table;
  std::string_view owner_column;
  std::string_view target_column;
  std::vector<std::string> Record::* ids;
};

// How a record is stored: its table, its columns with `id` first, and its link rows if the
// import writes any (a company's projects come with the projects' own lists).
template <class Record>
struct StoredRecord {
  std::string_view table;
  std::span<const StoredColumn<Record>> columns;
  std::optional<StoredLinks<Record>> links;
};

constexpr std::array<StoredColumn<Company>, 11> kCompanyColumns = {{
    {"id", &Company::id},
    {"name", &Company::name},
    {"website", &Company::website},
    {"sector", &Company::sector},
    {"size", &Company::size},
    {"number_of_employees", &Company::number_of_employees},
    {"description", &Company::description},
    {"priority", &Company::priority},
    {"parent_company_id", &Company::parent_company_id},
    {"created_at", &Company::created_at},
    {"updated_at", &Company::updated_at},
}};

constexpr std::array<StoredColumn<Person>, 16> kPersonColumns = {{
    {"id", &Person::id},
    {"first_name", &Person::first_name},
    {"last_name", &Person::last_name},
    {"department", &Person::department},
    {"role", &Person::role},
    {"mobile_phone", &Person::mobile_phone},
    {"professional_email", &Person::professional_email},
    {"other_emails", &Person::other_emails},
    {"additional_information", &Person::additional_information},
    {"circle_of_relation", &Person::circle_of_relation},
    {"birthday", &Person::birthday},
    {"current_company_id", &Person::current_company_id},
    {"primary_source_id", &Person::primary_source_id},
    {"direct_manager_id", &Person::direct_manager_id},
    {"created_at", &Person::created_at},
    {"updated_at", &Person::updated_at},
}};

constexpr std::array<StoredColumn<Project>, 6> kProjectColumns = {{
    {"id", &Project::id},
    {"name", &Project::name},
    {"description", &Project::description},
    {"status", &Project::status},
    {"created_at", &Project::created_at},
    {"updated_at", &Project::updated_at},
}};

constexpr std::array<StoredColumn<Action>, 10> kActionColumns = {{
    {"id", &Action::id},
    {"title", &Action::title},
    {"status", &Action::status},
    {"preparation", &Action::preparation},
    {"conclusion", &Action::conclusion},
    {"scheduled_date", &Action::scheduled_date},
    {"completed_date", &Action::completed_date},
    {"discussion_type", &Action::discussion_type},
    {"created_at", &Action::created_at},
    {"updated_at", &Action::updated_at},
}};

const StoredRecord<Company> kCompanies{"companies", kCompanyColumns, std::nullopt};
const StoredRecord<Person> kPersons{
    "persons", kPersonColumns,
    StoredLinks<Person>{"person_secondary_sources", "person_id", "source_id", &Person::secondary_source_ids}};
const StoredRecord<Project> kProjects{
    "projects", kProjectColumns,
    StoredLinks<Project>{"project_companies", "project_id", "company_id", &Project::company_ids}};
const StoredRecord<Action> kActions{
    "actions", kActionColumns,
    StoredLinks<Action>{"action_to_persons", "action_id", "person_id", &Action::to_person_ids}};

// Link rows first, so the cascades of the record deletes find nothing left to remove.
constexpr std::array<std::string_view, 7> kReplaceDeletes = {
    "DELETE FROM action_to_persons",       "DELETE FROM project_companies", "DELETE FROM person_secondary_sources",
    "DELETE FROM actions",                 "DELETE FROM projects",          "DELETE FROM persons",
    "DELETE FROM companies",
};

// An existing row is updated in place, never deleted and inserted again: a delete would cascade
// to its tag assignments and link rows and null the references other rows hold to it.
template <class Record>
std::string upsert_sql(const StoredRecord<Record>& shape) {
  std::string names;
  std::string values;
  std::string updates;
  for (std::size_t index = 0; index < shape.columns.size(); ++index) {
    const std::string_view column = shape.columns[index].column;
    if (index > 0) {
      names += ", ";
      values += ", ";
    }
    names += column;
    values += "?" + std::to_string(index + 1);
    if (index == 0) continue;  // the id is the conflict target
    if (!updates.empty()) updates += ", ";
    updates += std::string(column) + " = excluded." + std::string(column);
  }
  return "INSERT INTO " + std::string(shape.table) + " (" + names + ") VALUES (" + values +
         ") ON CONFLICT(id) DO UPDATE SET " + updates;
}

Status bind_value(sqlite::Statement& statement, int index, const std::vector<std::string>& list) {
  return statement.bind(index, models::other_emails_to_column(list));
}
template <class Value>
Status bind_value(sqlite::Statement& statement, int index, const Value& value) {
  return statement.bind(index, value);
}

// The statements that store one kind of record, prepared once for the whole list.
template <class Record>
class RecordStore {
 public:
  static Result<RecordStore> prepare(sqlite::Connection& db, const StoredRecord<Record>& shape) {
    auto upsert = db.prepare(upsert_sql(shape));
    if (!upsert) return std::unexpected(upsert.error());
    if (!shape.links) return RecordStore(shape, std::move(*upsert), std::nullopt, std::nullopt);
    const StoredLinks<Record>& links = *shape.links;
    auto clear = db.prepare("DELETE FROM " + std::string(links.table) + " WHERE " + std::string(links.owner_column) +
                            " = ?1");
    if (!clear) return std::unexpected(clear.error());
    auto link = db.prepare("INSERT OR IGNORE INTO " + std::string(links.table) + " (" +
                           std::string(links.owner_column) + ", " + std::string(links.target_column) +
                           ") VALUES (?1, ?2)");
    if (!link) return std::unexpected(link.error());
    return RecordStore(shape, std::move(*upsert), std::move(*clear), std::move(*link));
  }

  Status write(const Record& record) {
    upsert_.reset();
    int index = 0;
    for (const auto& column : shape_.columns) {
      ++index;
      auto bound = std::visit([&](auto member) { return bind_value(upsert_, index, record.*member); }, column.member);
      if (!bound) return bound;
    }
    return upsert_.run();
  }

  // The record's link rows become exactly its list; a repeated id or a person named as its own
  // source is skipped by the ignore clause.
  Status write_links(const Record& record) {
    if (!shape_.links) return {};
    clear_->reset();
    if (auto bound = clear_->bind(1, record.id); !bound) return bound;
    if (auto cleared = clear_->run(); !cleared) return cleared;
    for (const std::string& target : record.*(shape_.links->ids)) {
      link_->reset();
      if (auto bound = link_->bind_all(record.id, target); !bound) return bound;
      if (auto linked = link_->run(); !linked) return linked;
    }
    return {};
  }

 private:
  RecordStore(const StoredRecord<Record>& shape, sqlite::Statement upsert, std::optional<sqlite::Statement> clear,
              std::optional<sqlite::Statement> link)
      : shape_(shape), upsert_(std::move(upsert)), clear_(std::move(clear)), link_(std::move(link)) {}

  const StoredRecord<Record>& shape_;
  sqlite::Statement upsert_;
  std::optional<sqlite::Statement> clear_;
  std::optional<sqlite::Statement> link_;
};

// Persons' sources are linked once every person is written; a project's or an action's links
// right after the record itself.
enum class LinkTiming { AfterEachRecord, AfterAllRecords };

template <class Record>
Status write_records(sqlite::Connection& db, const StoredRecord<Record>& shape, const std::vector<Record>& records,
                     LinkTiming timing) {
  auto store = RecordStore<Record>::prepare(db, shape);
  if (!store) return std::unexpected(store.error());
  for (const Record& record : records) {
    if (auto written = store->write(record); !written) return written;
    if (timing == LinkTiming::AfterEachRecord) {
      if (auto linked = store->write_links(record); !linked) return linked;
    }
  }
  if (timing == LinkTiming::AfterAllRecords) {
    for (const Record& record : records) {
      if (auto linked = store->write_links(record); !linked) return linked;
    }
  }
  return {};
}

// One transaction for the whole document: on any failure nothing of it stays.
Status write_full_dump(sqlite::Connection& db, const models::FullDump& dump, bool replace) {
  auto transaction = sqlite::Transaction::begin(db);
  if (!transaction) return std::unexpected(transaction.error());
  // The export lists records by name, so a manager, a source or a parent company often comes
  // after the record that points to it, and two records may point to each other. Checked at the
  // commit instead, the references only have to hold once everything is written; one that
  // points nowhere still fails the commit and the whole import is rolled back.
  if (auto deferred = db.execute_batch("PRAGMA defer_foreign_keys = ON"); !deferred) return deferred;

  if (replace) {
    for (const std::string_view sql : kReplaceDeletes) {
      if (auto deleted = db.execute(sql); !deleted) return std::unexpected(deleted.error());
    }
  }
  if (auto written = write_records(db, kCompanies, dump.companies, LinkTiming::AfterEachRecord); !written) {
    return written;
  }
  if (auto written = write_records(db, kPersons, dump.persons, LinkTiming::AfterAllRecords); !written) {
    return written;
  }
  if (auto written = write_records(db, kProjects, dump.projects, LinkTiming::AfterEachRecord); !written) {
    return written;
  }
  if (auto written = write_records(db, kActions, dump.actions, LinkTiming::AfterEachRecord); !written) {
    return written;
  }
  return transaction->commit();
}

}  // namespace

Status import_json(AppState& state, const std::string& path, bool replace) {
  auto text = require_utf8(files::read_regular_file(path, files::kMaxImportBytes));
  if (!text) return std::unexpected(text.error());
  auto dump = models::json_parse_full_dump(*text);
  if (!dump) return std::unexpected(AppError::json(dump.error()));

  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return write_full_dump(**db, *dump, replace);
}

}  // namespace lumevrin::data
