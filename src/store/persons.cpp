#include "store/persons.hpp"

#include "store/record_store.hpp"
#include "store/row_json.hpp"
#include "store/row_reader.hpp"
#include "models/json_text.hpp"

namespace lumevrin::store {
namespace {

using models::Person;
using models::PersonInput;

// Columns by name, in the table's own order (birthday came last, with its migration).
#define PERSON_COLUMNS                                                                            \
  "id, first_name, last_name, department, role, mobile_phone, professional_email, other_emails, " \
  "additional_information, circle_of_relation, current_company_id, primary_source_id, "           \
  "direct_manager_id, created_at, updated_at, birthday"

Result<Person> person_from_row(const sqlite::Statement& row) {
  Person person;
  std::optional<std::string> other_emails;
  RowReader read(row);
  read(person.id)(person.first_name)(person.last_name)(person.department)(person.role)(person.mobile_phone)(
      person.professional_email);
  read.text_or_none(other_emails);
  read(person.additional_information)(person.circle_of_relation)(person.current_company_id)(person.primary_source_id)(
      person.direct_manager_id)(person.created_at)(person.updated_at)(person.birthday);
  if (auto complete = read.finish(); !complete) return std::unexpected(complete.error());
  person.other_emails = models::other_emails_from_column(other_emails);
  return person;
}

// The other e-mails as the reply writes them. The column mostly holds the list as the program
// stored it, which is already those bytes; anything else (another layout, escapes, a text that
// is not a list) is read as the record's mapper reads it and written again.
void write_other_emails(const sqlite::Statement& row, RowJson& write) {
  auto column = row.optional_text_view(7);
  const bool readable = column && *column;
  if (readable && is_compact_text_list(**column)) {
    write.json_list("otherEmails", **column);
    return;
  }
  write.text_list("otherEmails",
                  models::other_emails_from_column(readable ? std::optional<std::string>(std::string(**column)) : std::nullopt));
}

// The JSON form of the same row, for lists (see RowJson).
Status person_to_json(const sqlite::Statement& row, const RowLinks& sources, models::JsonWriter& out) {
  RowJson write(row, out);
  write.text("id", 0).text("firstName", 1).text("lastName", 2).optional_text("department", 3).optional_text("role", 4);
  write.optional_text("mobilePhone", 5).optional_text("professionalEmail", 6);
  write_other_emails(row, write);
  write.optional_text("additionalInformation", 8).optional_int32("circleOfRelation", 9).optional_text("birthday", 15);
  write.optional_text("currentCompanyId", 10).optional_text("primarySourceId", 11);
  write.optional_text("directManagerId", 12).json_list("secondarySourceIds", sources.json());
  write.text("createdAt", 13).text("updatedAt", 14);
  return write.finish();
}

Status insert_person(sqlite::Connection& connection, const std::string& id, const PersonInput& input,
                     const std::string& now) {
  return run_statement(
      connection,
      "INSERT INTO persons (id, first_name, last_name, department, role, mobile_phone, professional_email, "
      "other_emails, additional_information, circle_of_relation, birthday, current_company_id, "
      "primary_source_id, direct_manager_id, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
      id, input.first_name, input.last_name, input.department, input.role, input.mobile_phone, input.professional_email,
      models::other_emails_to_column(input.other_emails), input.additional_information, input.circle_of_relation,
      input.birthday, input.current_company_id, input.primary_source_id, input.direct_manager_id, now, now);
}

Status update_person(sqlite::Connection& connection, const std::string& id, const PersonInput& input,
                     const std::string& now) {
  return run_statement(
      connection,
      "UPDATE persons SET first_name = ?1, last_name = ?2, department = ?3, role = ?4, mobile_phone = ?5, "
      "professional_email = ?6, other_emails = ?7, additional_information = ?8, circle_of_relation = ?9, "
      "birthday = ?10, current_company_id = ?11, primary_source_id = ?12, direct_manager_id = ?13, "
      "updated_at = ?14 WHERE id = ?15",
      input.first_name, input.last_name, input.department, input.role, input.mobile_phone, input.professional_email,
      models::other_emails_to_column(input.other_emails), input.additional_information, input.circle_of_relation,
      input.birthday, input.current_company_id, input.primary_source_id, input.direct_manager_id, now, id);
}

constexpr RecordKind<Person, PersonInput> kPersons{
    .select_all = "SELECT " PERSON_COLUMNS " FROM persons ORDER BY last_name COLLATE NOCASE, first_name COLLATE NOCASE",
    .select_by_id = "SELECT " PERSON_COLUMNS " FROM persons WHERE id = ?1",
    .delete_by_id = "DELETE FROM persons WHERE id = ?1",
    .links =
        {
            .select_for_owner = "SELECT source_id FROM person_secondary_sources WHERE person_id = ?1",
            .select_all_pairs = "SELECT person_id, source_id FROM person_secondary_sources ORDER BY person_id, source_id",
            .delete_for_owner = "DELETE FROM person_secondary_sources WHERE person_id = ?1",
            .insert_pair = "INSERT OR IGNORE INTO person_secondary_sources (person_id, source_id) VALUES (?1, ?2)",
            .owner_parameter = 1,
            .skips_owner_id = true,
        },
    .record_links = &Person::secondary_source_ids,
    .input_links = &PersonInput::secondary_source_ids,
    .from_row = person_from_row,
    .write_row = person_to_json,
    .insert = insert_person,
    .update = update_person,
    .not_found_after_update = "person not found after update",
};

#undef PERSON_COLUMNS

}  // namespace

Result<std::vector<Person>> load_all_persons(sqlite::Connection& connection) { return load_all(connection, kPersons); }

Result<std::optional<Person>> find_person(sqlite::Connection& connection, const std::string& id) {
  return find(connection, kPersons, id);
}

const RecordKind<models::Person, models::PersonInput>& person_kind() { return kPersons; }

}  // namespace lumevrin::store
