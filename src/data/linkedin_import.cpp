#include "data/linkedin_import.hpp"

#include <deque>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "core/clock.hpp"
#include "core/utf8.hpp"
#include "core/sqlite/statement.hpp"
#include "core/sqlite/transaction.hpp"
#include "data/csv/csv_reader.hpp"
#include "data/csv_import_values.hpp"

namespace lumevrin::data {
namespace {

using csv::CsvRecord;

struct AccentFold {
  std::string_view accented;
  char plain;
};

constexpr AccentFold kAccentFolds[] = {
    {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"è", 'e'}, {"é", 'e'}, {"ê", 'e'}, {"ë", 'e'},
    {"î", 'i'}, {"ï", 'i'}, {"ñ", 'n'}, {"ô", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'},
};

// A column found by the first of its header texts that some header cell equals exactly.
struct ColumnRole {
  std::span<const std::string_view> header_texts;
  std::optional<std::size_t> fallback;  // none: the role is not read
};

constexpr std::string_view kFirstNameHeaders[] = {"First Name", "Prénom"};
constexpr std::string_view kLastNameHeaders[] = {"Last Name", "Nom"};
constexpr std::string_view kEmailHeaders[] = {"Email Address", "Email"};
constexpr std::string_view kCompanyHeaders[] = {"Company", "Entreprise", "Company Name"};
constexpr std::string_view kPositionHeaders[] = {"Position", "Poste", "Title"};

constexpr ColumnRole kFirstName{kFirstNameHeaders, 0};
constexpr ColumnRole kLastName{kLastNameHeaders, 1};
constexpr ColumnRole kEmail{kEmailHeaders, std::nullopt};
constexpr ColumnRole kCompany{kCompanyHeaders, std::nullopt};
constexpr ColumnRole kPosition{kPositionHeaders, std::nullopt};

// LinkedIn's own export opens with a few lines of notes and a blank line before its header row.
constexpr std::size_t kHeaderSearchDepth = 10;

std::optional<std::size_t> find_column(const CsvRecord& header, const ColumnRole& role) {
  for (const auto text : role.header_texts) {
    for (std::size_t position = 0; position < header.size(); ++position) {
      if (header[position] == text) return position;
    }
  }
  return role.fallback;
}

bool names_a_name_column(const CsvRecord& record) {
  for (const auto& cell : record) {
    for (const auto& role : {kFirstName, kLastName}) {
      for (const auto text : role.header_texts) {
        if (cell == text) return true;
      }
    }
  }
  return false;
}

// The connections file: its header row, then the records after it.
class ConnectionsFile {
 public:
  static Result<ConnectionsFile> open(const std::string& path) {
    auto reader = csv::CsvReader::open(path);
    if (!reader) return std::unexpected(AppError::other("open CSV: " + reader.error().inner()));
    return ConnectionsFile(std::move(*reader));
  }

  // The header row is the first of the first few records that names a name column; the
  // records before it are notes and are not read. When none does, the first record is the
  // header, as in a file that starts with it.
  Result<CsvRecord> read_header() {
    std::deque<Result<CsvRecord>> looked_at;
    for (std::size_t count = 0; count < kHeaderSearchDepth; ++count) {
      auto record = reader_.next();
      if (!record) break;
      if (*record && names_a_name_column(**record)) return std::move(**record);
      looked_at.push_back(std::move(*record));
    }
    if (looked_at.empty()) return CsvRecord{};  // an empty file: every role falls back, no records
    auto header = std::move(looked_at.front());
    looked_at.pop_front();
    if (!header) return std::unexpected(AppError::other("read headers: " + header.error().inner()));
    pending_ = std::move(looked_at);
    return std::move(*header);
  }

  // The next record or its reader error; none after the last.
  std::optional<Result<CsvRecord>> next() {
    if (pending_.empty()) return reader_.next();
    auto record = std::move(pending_.front());
    pending_.pop_front();
    return record;
  }

 private:
  explicit ConnectionsFile(csv::CsvReader reader) : reader_(std::move(reader)) {}
  csv::CsvReader reader_;
  std::deque<Result<CsvRecord>> pending_;  // records read while looking for the header
};

struct ConnectionColumns {
  std::optional<std::size_t> first_name, last_name, email, company, position;
};

struct Connection {
  std::string first_name, last_name, email, company, position;
};

std::string record_field(const CsvRecord& record, std::optional<std::size_t> column) {
  if (!column || *column >= record.size()) return {};
  return std::string(trim_white_space(record[*column]));
}

Connection read_connection(const CsvRecord& record, const ConnectionColumns& columns) {
  return {record_field(record, columns.first_name), record_field(record, columns.last_name),
          record_field(record, columns.email), record_field(record, columns.company),
          record_field(record, columns.position)};
}

std::optional<std::string> null_if_empty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

using CompanyMap = std::unordered_map<std::string, std::string>;  // company_key -> id

// A row that cannot be read is left out, and a failing step ends the list: the import then
// creates the company again rather than failing.
Result<CompanyMap> load_company_map(sqlite::Connection& db) {
  auto statement = db.prepare("SELECT id, name FROM companies");
  if (!statement) return std::unexpected(statement.error());
  CompanyMap companies;
  for (auto row = statement->step(); row && *row; row = statement->step()) {
    auto id = statement->text(0);
    auto name = statement->text(1);
    if (id && name) companies.insert_or_assign(company_key(*name), std::move(*id));
  }
  return companies;
}

// The import's writes, prepared once: a full network is tens of thousands of rows.
struct ImportStatements {
  sqlite::Statement insert_company;
  sqlite::Statement complete_person;
  sqlite::Statement insert_person;

  static Result<ImportStatements> prepare(sqlite::Connection& db) {
    auto insert_company =
        db.prepare("INSERT INTO companies (id, name, created_at, updated_at) VALUES (?1, ?2, ?3, ?4)");
    if (!insert_company) return std::unexpected(insert_company.error());
    // Fills the role and the company only where the person has none; names and e-mail stay.
    auto complete_person = db.prepare(
        "UPDATE persons SET "
        "role = CASE WHEN role IS NULL OR role = '' THEN ?1 ELSE role END, "
        "current_company_id = CASE WHEN current_company_id IS NULL THEN ?2 ELSE current_company_id END, "
        "updated_at = ?3 WHERE id = ?4");
    if (!complete_person) return std::unexpected(complete_person.error());
    auto insert_person = db.prepare(
        "INSERT INTO persons (id, first_name, last_name, professional_email, role, current_company_id, created_at, "
        "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!insert_person) return std::unexpected(insert_person.error());
    return ImportStatements{std::move(*insert_company), std::move(*complete_person), std::move(*insert_person)};
  }
};

template <class... Args>
Status run_prepared(sqlite::Statement& statement, const Args&... args) {
  Status done = statement.bind_all(args...);
  if (done) done = statement.run();
  statement.reset();
  return done;
}

// The id of the company the connection names, created when no stored name has its key.
Result<std::optional<std::string>> company_of(ImportStatements& statements, CompanyMap& companies,
                                              const std::string& name, LinkedInImportResult& result) {
  if (name.empty()) return std::optional<std::string>();
  std::string key = company_key(name);
  if (auto known = companies.find(key); known != companies.end()) return std::optional(known->second);
  std::string id = new_id();
  const std::string time = now_timestamp();
  if (auto inserted = run_prepared(statements.insert_company, id, name, time, time); !inserted) {
    return std::unexpected(inserted.error());
  }
  companies.emplace(std::move(key), id);
  ++result.companies_created;
  return std::optional(std::move(id));
}

// The persons a connection can match, read once per import: a look-up per row through SQL
// would scan the persons for every row that has an e-mail. Each key keeps the first person
// by rowid, the one the row-by-row query answered; persons the import creates are added.
class PersonIndex {
 public:
  // A row that cannot be read is left out, and a failing step ends the list: the import then
  // creates the person rather than failing.
  static Result<PersonIndex> load(sqlite::Connection& db) {
    auto statement = db.prepare("SELECT id, first_name, last_name, professional_email FROM persons ORDER BY rowid");
    if (!statement) return std::unexpected(statement.error());
    PersonIndex index;
    for (auto row = statement->step(); row && *row; row = statement->step()) {
      auto id = statement->text(0);
      auto first_name = statement->text(1);
      auto last_name = statement->text(2);
      auto email = statement->optional_text(3);
      if (id && first_name && last_name && email) index.add(*id, *first_name, *last_name, *email);
    }
    return index;
  }

  void add(const std::string& id, const std::string& first_name, const std::string& last_name,
           const std::optional<std::string>& email) {
    by_name_.emplace(name_key(first_name, last_name), id);
    if (email) by_email_.emplace(*email, id);
  }

  // An e-mail decides alone; names are compared only when there is none.
  std::optional<std::string> find(const Connection& connection) const {
    const auto& map = connection.email.empty() ? by_name_ : by_email_;
    const auto found = map.find(connection.email.empty() ? name_key(connection.first_name, connection.last_name)
                                                         : connection.email);
    if (found == map.end()) return std::nullopt;
    return found->second;
  }

 private:
  static std::string name_key(const std::string& first_name, const std::string& last_name) {
    std::string key = first_name;
    key.push_back('\0');  // no name holds it, so no two pairs give one key
    key.append(last_name);
    return key;
  }

  std::unordered_map<std::string, std::string> by_email_;
  std::unordered_map<std::string, std::string> by_name_;
};

Status create_person(ImportStatements& statements, PersonIndex& persons, const Connection& connection,
                     const std::optional<std::string>& company_id) {
  const std::string time = now_timestamp();
  const std::string id = new_id();
  const auto email = null_if_empty(connection.email);
  auto inserted = run_prepared(statements.insert_person, id, connection.first_name, connection.last_name, email,
                               null_if_empty(connection.position), company_id, time, time);
  if (inserted) persons.add(id, connection.first_name, connection.last_name, email);
  return inserted;
}

}  // namespace

void write_json(models::JsonWriter& writer, const LinkedInImportResult& result) {
  writer.begin_object();
  writer.key("total").unsigned_integer(result.total);
  writer.key("created").unsigned_integer(result.created);
  writer.key("updated").unsigned_integer(result.updated);
  writer.key("skipped").unsigned_integer(result.skipped);
  writer.key("companiesCreated").unsigned_integer(result.companies_created);
  writer.end_object();
}

std::string to_json(const LinkedInImportResult& result) { return models::to_json(result); }

std::string fold_accents(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  while (!text.empty()) {
    bool replaced = false;
    for (const auto& fold : kAccentFolds) {
      if (text.starts_with(fold.accented)) {
        folded.push_back(fold.plain);
        text.remove_prefix(fold.accented.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      folded.push_back(text.front());
      text.remove_prefix(1);
    }
  }
  return folded;
}

std::string company_key(std::string_view name) { return lower_case(fold_accents(name)); }

Result<LinkedInImportResult> import_linkedin_csv(AppState& state, const std::string& path) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  auto file = ConnectionsFile::open(path);
  if (!file) return std::unexpected(file.error());
  auto companies = load_company_map(**db);
  if (!companies) return std::unexpected(companies.error());
  auto persons = PersonIndex::load(**db);
  if (!persons) return std::unexpected(persons.error());
  auto header = file->read_header();
  if (!header) return std::unexpected(header.error());
  const ConnectionColumns columns{find_column(*header, kFirstName), find_column(*header, kLastName),
                                  find_column(*header, kEmail), find_column(*header, kCompany),
                                  find_column(*header, kPosition)};

  // Declared after the lock guard, so a failure rolls back before the lock is released.
  auto transaction = sqlite::Transaction::begin(**db);
  if (!transaction) return std::unexpected(transaction.error());
  auto statements = ImportStatements::prepare(**db);
  if (!statements) return std::unexpected(statements.error());
  LinkedInImportResult result;
  while (auto record = file->next()) {
    if (!*record) return std::unexpected(AppError::other("CSV record: " + record->error().inner()));
    ++result.total;
    const Connection connection = read_connection(**record, columns);
    if (connection.first_name.empty() && connection.last_name.empty()) {
      ++result.skipped;
      continue;
    }
    auto company_id = company_of(*statements, *companies, connection.company, result);
    if (!company_id) return std::unexpected(company_id.error());
    if (auto person_id = persons->find(connection)) {
      if (auto done = run_prepared(statements->complete_person, null_if_empty(connection.position), *company_id,
                                   now_timestamp(), *person_id);
          !done) {
        return std::unexpected(done.error());
      }
      ++result.updated;
    } else {
      if (auto done = create_person(*statements, *persons, connection, *company_id); !done) {
        return std::unexpected(done.error());
      }
      ++result.created;
    }
  }
  if (auto committed = transaction->commit(); !committed) return std::unexpected(committed.error());
  return result;
}

}  // namespace lumevrin::data
