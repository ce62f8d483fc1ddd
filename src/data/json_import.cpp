#include "data/json_import.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/files/regular_file.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/transaction.hpp"
#include "models/full_dump.hpp"
#include "store/actions.hpp"
#include "store/companies.hpp"
#include "store/persons.hpp"
#include "store/projects.hpp"

namespace lumevrin::data {
namespace {

using models::Action;
using models::Company;
using models::Person;
using models::Project;

// How a kind of record is stored (its row and link table come from the store), and whether the
// import writes its link rows: a company's projects come with the projects' own lists.
template <class Record, class Input>
struct StoredRecord {
  const store::RecordKind<Record, Input>& kind;
  bool writes_links;
};

const StoredRecord<Company, models::CompanyInput> kCompanies{store::company_kind(), false};
const StoredRecord<Person, models::PersonInput> kPersons{store::person_kind(), true};
const StoredRecord<Project, models::ProjectInput> kProjects{store::project_kind(), true};
const StoredRecord<Action, models::ActionInput> kActions{store::action_kind(), true};

// Link rows first, so the cascades of the record deletes find nothing left to remove.
constexpr std::array<std::string_view, 7> kReplaceDeletes = {
    "DELETE FROM action_to_persons",       "DELETE FROM project_companies", "DELETE FROM person_secondary_sources",
    "DELETE FROM actions",                 "DELETE FROM projects",          "DELETE FROM persons",
    "DELETE FROM companies",
};

// The statements that store one kind of record, prepared once for the whole list.
template <class Record, class Input>
class RecordStore {
 public:
  static Result<RecordStore> prepare(sqlite::Connection& db, const StoredRecord<Record, Input>& shape) {
    const auto& row = store::stored_row(shape.kind);
    auto upsert = db.prepare(row.upsert_sql());
    if (!upsert) return std::unexpected(upsert.error());
    if (!shape.writes_links) return RecordStore(shape, std::move(*upsert), std::nullopt, std::nullopt);
    auto clear = db.prepare(shape.kind.links.delete_for_owner);
    if (!clear) return std::unexpected(clear.error());
    auto link = db.prepare(shape.kind.links.insert_pair);
    if (!link) return std::unexpected(link.error());
    return RecordStore(shape, std::move(*upsert), std::move(*clear), std::move(*link));
  }

  Status write(const Record& record) {
    upsert_.reset();
    if (auto bound = store::stored_row(shape_.kind).bind_record(upsert_, record); !bound) return bound;
    return upsert_.run();
  }

  // The record's link rows become exactly its list; a repeated id or a person named as its own
  // source is skipped by the ignore clause.
  Status write_links(const Record& record) {
    if (!shape_.writes_links) return {};
    clear_->reset();
    if (auto bound = clear_->bind(1, record.id); !bound) return bound;
    if (auto cleared = clear_->run(); !cleared) return cleared;
    const int owner = shape_.kind.links.owner_parameter;
    for (const std::string& target : record.*store::stored_row(shape_.kind).record_links()) {
      link_->reset();
      if (auto bound = link_->bind(owner, record.id); !bound) return bound;
      if (auto bound = link_->bind(3 - owner, target); !bound) return bound;
      if (auto linked = link_->run(); !linked) return linked;
    }
    return {};
  }

 private:
  RecordStore(const StoredRecord<Record, Input>& shape, sqlite::Statement upsert,
              std::optional<sqlite::Statement> clear, std::optional<sqlite::Statement> link)
      : shape_(shape), upsert_(std::move(upsert)), clear_(std::move(clear)), link_(std::move(link)) {}

  const StoredRecord<Record, Input>& shape_;
  sqlite::Statement upsert_;
  std::optional<sqlite::Statement> clear_;
  std::optional<sqlite::Statement> link_;
};

// Persons' sources are linked once every person is written; a project's or an action's links
// right after the record itself.
enum class LinkTiming { AfterEachRecord, AfterAllRecords };

template <class Record, class Input>
Status write_records(sqlite::Connection& db, const StoredRecord<Record, Input>& shape,
                     const std::vector<Record>& records, LinkTiming timing) {
  auto store = RecordStore<Record, Input>::prepare(db, shape);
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
  auto text = files::require_utf8(files::read_regular_file(path, files::kMaxImportBytes));
  if (!text) return std::unexpected(text.error());
  auto dump = models::json_parse_full_dump(*text);
  if (!dump) return std::unexpected(AppError::json(dump.error()));

  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return write_full_dump(**db, *dump, replace);
}

}  // namespace lumevrin::data
