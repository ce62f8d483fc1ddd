/*
 * Runs the SQL behind the measured commands straight on the SQLite handle, without the command
 * layer. The reference list functions run one link statement per record, while the floor ones read
 * each link table in a single pass; the two share the statement texts at the top. Reads add up
 * what read_row returns for each row and hand back the sum. Writes put the person and its source
 * links in one transaction, then read the person back through get_person, and person_input_json
 * turns the same values into the command's input.
 */
#include "latency/floors.hpp"

#include <nlohmann/json.hpp>

#include "commands/dashboard_sql.hpp"
#include "core/clock.hpp"
#include "core/rfc3339.hpp"

#include "latency/raw_statement.hpp"

namespace lumevrin::bench {
namespace {

// The texts below are the program's own, byte for byte; the benchmark checks this with a
// statement trace before it measures.

#define PERSON_COLUMNS                                                                            \
  "id, first_name, last_name, department, role, mobile_phone, professional_email, other_emails, " \
  "additional_information, circle_of_relation, current_company_id, primary_source_id, "           \
  "direct_manager_id, created_at, updated_at, birthday"
// Macros, so that the compiler joins them with the neighbouring literals into one constant text.
// The id must stay first in the person, action and project lists: table_with_links takes column 0
// as the key for the links.
#define COMPANY_COLUMNS                                                                                          \
  "id, name, website, sector, size, number_of_employees, description, priority, parent_company_id, created_at, " \
  "updated_at"
#define ACTION_COLUMNS                                                                            \
  "id, title, status, preparation, conclusion, scheduled_date, completed_date, discussion_type, " \
  "created_at, updated_at"
#define PROJECT_COLUMNS "id, name, description, status, created_at, updated_at"

constexpr const char* kPersonsAll =
    "SELECT " PERSON_COLUMNS " FROM persons ORDER BY last_name COLLATE NOCASE, first_name COLLATE NOCASE";
constexpr const char* kPersonById = "SELECT " PERSON_COLUMNS " FROM persons WHERE id = ?1";
constexpr const char* kPersonSources = "SELECT source_id FROM person_secondary_sources WHERE person_id = ?1";
constexpr const char* kPersonSourcePairs =
    "SELECT person_id, source_id FROM person_secondary_sources ORDER BY person_id, source_id";
constexpr const char* kActionPersonPairs =
    "SELECT action_id, person_id FROM action_to_persons ORDER BY action_id, person_id";
constexpr const char* kProjectCompanyPairs =
    "SELECT project_id, company_id FROM project_companies ORDER BY project_id, company_id";
constexpr const char* kCompaniesAll = "SELECT " COMPANY_COLUMNS " FROM companies ORDER BY name COLLATE NOCASE";
constexpr const char* kCompanyProjectPairs = "SELECT company_id, project_id FROM project_companies";
constexpr const char* kActionsAll = "SELECT " ACTION_COLUMNS " FROM actions ORDER BY scheduled_date DESC";
constexpr const char* kActionPersons = "SELECT person_id FROM action_to_persons WHERE action_id = ?1";
constexpr const char* kProjectsAll = "SELECT " PROJECT_COLUMNS " FROM projects ORDER BY name COLLATE NOCASE";
constexpr const char* kProjectCompanies = "SELECT company_id FROM project_companies WHERE project_id = ?1";

constexpr const char* kTableCounts[] = {
    "SELECT COUNT(*) FROM persons",
    "SELECT COUNT(*) FROM companies",
    "SELECT COUNT(*) FROM actions",
    "SELECT COUNT(*) FROM projects",
};
constexpr const char* kCircleCount = "SELECT COUNT(*) FROM persons WHERE circle_of_relation = ?1";
// Counts persons with no action dated within the 90 days before ?1 or later, those without any
// action included. For ?1 = 2025-04-01 the bound is 2025-01-01. A future action keeps a person out
// of the count; one without a date does not.
constexpr const char* kStaleContacts =
    "SELECT COUNT(*) FROM persons p\n"
    "    WHERE NOT EXISTS (\n"
    "        SELECT 1 FROM action_to_persons ap\n"
    "        JOIN actions a ON a.id = ap.action_id\n"
    "        WHERE ap.person_id = p.id\n"
    "        AND a.scheduled_date >= date(?1, '-90 days')\n"
    "    )";

// ?1 is a JSON array such as [3,17], which json_each turns into rows: one fixed text serves any
// number of actions, and [] selects none.
constexpr const char* kActionsOfRowids =
    "SELECT " ACTION_COLUMNS ", rowid FROM actions WHERE rowid IN (SELECT value FROM json_each(?1)) ORDER BY rowid";
constexpr const char* kPersonsOfRowids =
    "SELECT action_id, person_id FROM action_to_persons"
    " WHERE action_id IN (SELECT id FROM actions WHERE rowid IN (SELECT value FROM json_each(?1)))"
    " ORDER BY action_id, person_id";

// Each text uses ?1 several times but needs a single bind. The pattern starts with %, so no index
// order can narrow the search, and ORDER BY makes SQLite find every match before LIMIT keeps 10.
// The line breaks and indentation belong to the text that is compared with the program's.
constexpr const char* kSearches[] = {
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
    "SELECT id, name, sector, size\n"
    "             FROM companies\n"
    "             WHERE lower(name)             LIKE ?1\n"
    "                OR lower(coalesce(sector,'')) LIKE ?1\n"
    "             ORDER BY name\n"
    "             LIMIT 10",
    "SELECT id, title, status, scheduled_date\n"
    "             FROM actions\n"
    "             WHERE lower(title)            LIKE ?1\n"
    "                OR lower(coalesce(status,'')) LIKE ?1\n"
    "             ORDER BY scheduled_date DESC\n"
    "             LIMIT 10",
    "SELECT id, name, status\n"
    "             FROM projects\n"
    "             WHERE lower(name)   LIKE ?1\n"
    "                OR lower(status) LIKE ?1\n"
    "             ORDER BY name\n"
    "             LIMIT 10",
};

// The values follow this column list, where birthday is ?11, and not PERSON_COLUMNS, where it
// comes last.
constexpr const char* kInsertPerson =
    "INSERT INTO persons (id, first_name, last_name, department, role, mobile_phone, professional_email, "
    "other_emails, additional_information, circle_of_relation, birthday, current_company_id, "
    "primary_source_id, direct_manager_id, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
// The id comes last here, so the parameters from the first name to the manager are one lower than
// in the insert: birthday is ?10 instead of ?11. created_at is left as it was.
constexpr const char* kUpdatePerson =
    "UPDATE persons SET first_name = ?1, last_name = ?2, department = ?3, role = ?4, mobile_phone = ?5, "
    "professional_email = ?6, other_emails = ?7, additional_information = ?8, circle_of_relation = ?9, "
    "birthday = ?10, current_company_id = ?11, primary_source_id = ?12, direct_manager_id = ?13, "
    "updated_at = ?14 WHERE id = ?15";
constexpr const char* kDeletePersonSources = "DELETE FROM person_secondary_sources WHERE person_id = ?1";
constexpr const char* kInsertPersonSource =
    "INSERT OR IGNORE INTO person_secondary_sources (person_id, source_id) VALUES (?1, ?2)";

// A table read whole, then the links of each row on one statement prepared once, as the
// program's loader does.
std::size_t table_with_links(sqlite3* db, const char* table_sql, const char* links_sql) {
  // Runs one statement for the table and one per row for the links: 3 persons take 4 runs. The ids
  // are collected first, so the table has been read to its end before the first links are.
  std::size_t bytes = 0;
  std::vector<std::string> ids;
  {
    RawStatement rows(db, table_sql);
    while (rows.step()) {
      bytes += rows.read_row();
      ids.push_back(rows.text(0));
    }
  }
  RawStatement links(db, links_sql);
  for (const auto& id : ids) {
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    links.reset();
    links.bind(1, std::string_view(id));
    while (links.step()) bytes += links.read_row();
  }
  return bytes;
}

std::size_t read_all(sqlite3* db, const char* sql) {
  std::size_t bytes = 0;
  RawStatement rows(db, sql);
  while (rows.step()) bytes += rows.read_row();
  return bytes;
}

// Replaces the links as a whole: deleting first drops sources that are no longer listed, and an
// empty list leaves none. It opens no transaction of its own, so both callers wrap it in theirs.
std::size_t rewrite_sources(sqlite3* db, const std::string& id, const floors::PersonValues& values) {
  {
    RawStatement remove(db, kDeletePersonSources);
    remove.bind(1, std::string_view(id));
    remove.step();
  }
  RawStatement insert(db, kInsertPersonSource);
  for (const auto& source : values.secondary_source_ids) {
    if (source == id) continue;
    insert.reset();
    insert.bind(1, std::string_view(id));
    insert.bind(2, std::string_view(source));
    insert.step();
  }
  return 0;
}

}  // namespace

namespace reference {

std::size_t list_persons(sqlite3* db) { return table_with_links(db, kPersonsAll, kPersonSources); }

std::size_t list_actions(sqlite3* db) { return table_with_links(db, kActionsAll, kActionPersons); }

std::size_t list_projects(sqlite3* db) { return table_with_links(db, kProjectsAll, kProjectCompanies); }

// With 1000 actions this takes 1010 statement runs: 4 table counts, 4 circle counts, 1 list of
// actions with 1000 link reads, and 1 for the stale contacts.
std::size_t dashboard_stats(sqlite3* db, const std::string& today) {
  std::size_t bytes = 0;
  for (const char* sql : kTableCounts) bytes += read_all(db, sql);
  for (std::int64_t circle = 1; circle <= 4; ++circle) {
    RawStatement count(db, kCircleCount);
    count.bind(1, circle);
    while (count.step()) bytes += count.read_row();
  }
  bytes += list_actions(db);
  RawStatement stale(db, kStaleContacts);
  stale.bind(1, std::string_view(today));
  while (stale.step()) bytes += stale.read_row();
  return bytes;
}

// The caller passes the pattern lower-cased and wrapped in %, since the columns are compared in
// lower case: mar arrives as %mar%. The four statements return at most 40 rows together.
std::size_t global_search(sqlite3* db, const std::string& pattern) {
  std::size_t bytes = 0;
  for (const char* sql : kSearches) {
    RawStatement rows(db, sql);
    rows.bind(1, std::string_view(pattern));
    while (rows.step()) bytes += rows.read_row();
  }
  return bytes;
}

}  // namespace reference

namespace floors {

// Two statements whatever the number of persons, where the reference runs one more than there are
// persons.
std::size_t list_persons(sqlite3* db) { return read_all(db, kPersonsAll) + read_all(db, kPersonSourcePairs); }

std::size_t list_companies(sqlite3* db) { return read_all(db, kCompaniesAll) + read_all(db, kCompanyProjectPairs); }

std::size_t list_actions(sqlite3* db) { return read_all(db, kActionsAll) + read_all(db, kActionPersonPairs); }

std::size_t list_projects(sqlite3* db) { return read_all(db, kProjectsAll) + read_all(db, kProjectCompanyPairs); }

std::size_t get_person(sqlite3* db, const std::string& id) {
  std::size_t bytes = 0;
  RawStatement row(db, kPersonById);
  row.bind(1, std::string_view(id));
  if (!row.step()) return 0;
  bytes += row.read_row();
  RawStatement links(db, kPersonSources);
  links.bind(1, std::string_view(id));
  while (links.step()) bytes += links.read_row();
  return bytes;
}

// The rows the dashboard reads; which unfinished actions it lists is decided as the command
// decides it (their dates read against the clock), since the statements that follow bind them.
std::size_t dashboard_stats(sqlite3* db, const std::string& today) {
  std::size_t bytes = 0;
  {
    RawStatement counts(db, commands::dashboard_sql::kCounts);
    // today serves only the counts; the choice of actions below goes by the clock.
    counts.bind(1, std::string_view(today));
    while (counts.step()) bytes += counts.read_row();
  }
  const UtcInstant current = UtcInstant::from(now());
  const UtcInstant horizon = current + commands::dashboard_sql::kUpcomingHorizon;
  std::string rowids = "[";
  {
    RawStatement unfinished(db, commands::dashboard_sql::kUnfinished);
    while (unfinished.step()) {
      bytes += unfinished.read_row();
      const auto scheduled = parse_rfc3339(unfinished.text(1));
      // Only the upper bound is tested, so overdue actions stay in; a date that does not parse
      // drops the action.
      if (!scheduled || *scheduled > horizon) continue;
      // A size above 1 means that an id already follows the bracket. Rowids 3 and 17 grow the text
      // from [ to [3, then [3,17, and the end closes it to [3,17].
      if (rowids.size() > 1) rowids += ',';
      rowids += unfinished.text(0);
    }
  }
  rowids += ']';
  // Both statements bind the same list, so the links read are those of the actions read; with no
  // action kept it is [] and both return nothing.
  for (const char* sql : {kActionsOfRowids, kPersonsOfRowids}) {
    RawStatement rows(db, sql);
    rows.bind(1, std::string_view(rowids));
    while (rows.step()) bytes += rows.read_row();
  }
  return bytes;
}

// The two lists are written even when empty, the optional fields only when they hold a value, so a
// missing one has no key rather than a null.
std::string person_input_json(const PersonValues& values) {
  nlohmann::json input = {
      {"firstName", values.first_name},
      {"lastName", values.last_name},
      {"otherEmails", values.other_emails},
      {"secondarySourceIds", values.secondary_source_ids},
  };
  const auto optional = [&input](const char* key, const auto& value) {
    if (value) input[key] = *value;
  };
  optional("department", values.department);
  optional("role", values.role);
  optional("mobilePhone", values.mobile_phone);
  optional("professionalEmail", values.professional_email);
  optional("additionalInformation", values.additional_information);
  optional("circleOfRelation", values.circle_of_relation);
  optional("birthday", values.birthday);
  optional("currentCompanyId", values.current_company_id);
  optional("primarySourceId", values.primary_source_id);
  optional("directManagerId", values.direct_manager_id);
  return input.dump();
}

std::size_t create_person(sqlite3* db, const std::string& id, const PersonValues& values, const std::string& now) {
  // A deferred transaction takes no lock until its first statement needs one. Person and links
  // then share a single commit, and another connection sees both or neither.
  run_batch(db, "BEGIN DEFERRED");
  {
    RawStatement insert(db, kInsertPerson);
    insert.bind(1, std::string_view(id));
    insert.bind(2, std::string_view(values.first_name));
    insert.bind(3, std::string_view(values.last_name));
    insert.bind(4, values.department);
    insert.bind(5, values.role);
    insert.bind(6, values.mobile_phone);
    insert.bind(7, values.professional_email);
    insert.bind(8, std::string_view(models::other_emails_to_column(values.other_emails)));
    insert.bind(9, values.additional_information);
    insert.bind(10, values.circle_of_relation);
    insert.bind(11, values.birthday);
    insert.bind(12, values.current_company_id);
    insert.bind(13, values.primary_source_id);
    insert.bind(14, values.direct_manager_id);
    insert.bind(15, std::string_view(now));
    insert.bind(16, std::string_view(now));
    insert.step();
  }
  // Comes after the insert, so that the person exists when the links name it.
  rewrite_sources(db, id, values);
  run_batch(db, "COMMIT");
  return get_person(db, id);
}

std::size_t update_person(sqlite3* db, const std::string& id, const PersonValues& values, const std::string& now) {
  run_batch(db, "BEGIN DEFERRED");
  {
    RawStatement update(db, kUpdatePerson);
    update.bind(1, std::string_view(values.first_name));
    update.bind(2, std::string_view(values.last_name));
    update.bind(3, values.department);
    update.bind(4, values.role);
    update.bind(5, values.mobile_phone);
    update.bind(6, values.professional_email);
    update.bind(7, std::string_view(models::other_emails_to_column(values.other_emails)));
    update.bind(8, values.additional_information);
    update.bind(9, values.circle_of_relation);
    update.bind(10, values.birthday);
    update.bind(11, values.current_company_id);
    update.bind(12, values.primary_source_id);
    update.bind(13, values.direct_manager_id);
    update.bind(14, std::string_view(now));
    update.bind(15, std::string_view(id));
    update.step();
  }
  // The old links are removed even if the new list is the same, so an update costs a delete and
  // the inserts each time.
  rewrite_sources(db, id, values);
  run_batch(db, "COMMIT");
  return get_person(db, id);
}

}  // namespace floors
}  // namespace lumevrin::bench
