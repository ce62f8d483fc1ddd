#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/fields.hpp"
#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

class JsonTextReader;

// What the page sends to create or update a person; every member may be absent.
struct PersonInput {
  std::string first_name;
  std::string last_name;
  std::optional<std::string> department;
  std::optional<std::string> role;
  std::optional<std::string> mobile_phone;
  std::optional<std::string> professional_email;
  std::vector<std::string> other_emails;
  std::optional<std::string> additional_information;
  // Any 32-bit value passes here; the table's check keeps the database to 1 to 4.
  std::optional<std::int32_t> circle_of_relation;
  std::optional<std::string> birthday;
  std::optional<std::string> current_company_id;
  std::optional<std::string> primary_source_id;
  std::optional<std::string> direct_manager_id;
  std::vector<std::string> secondary_source_ids;

  bool operator==(const PersonInput&) const = default;
};

// A contact of the user.
struct Person : StoredId, PersonInput, StoredTimes {
  bool operator==(const Person&) const = default;
};

using PersonField = RecordField<Person, PersonInput>;

// The fields in the order of the JSON form (see RecordField); the CSV import's cells are
// positions in its own file layout.
inline constexpr PersonField kPersonFields[] = {
    PersonField::id(),
    PersonField::of("firstName", &PersonInput::first_name, "first_name")
        .required()
        .imported_from(0, CsvCellRule::text_or_empty),
    PersonField::of("lastName", &PersonInput::last_name, "last_name")
        .required()
        .imported_from(1, CsvCellRule::required_text),
    PersonField::of("department", &PersonInput::department, "department")
        .imported_from(2, CsvCellRule::optional_text),
    PersonField::of("role", &PersonInput::role, "role").imported_from(3, CsvCellRule::optional_text),
    PersonField::of("mobilePhone", &PersonInput::mobile_phone, "mobile_phone")
        .imported_from(5, CsvCellRule::optional_text),
    PersonField::of("professionalEmail", &PersonInput::professional_email, "professional_email")
        .imported_from(6, CsvCellRule::optional_text),
    PersonField::of("otherEmails", &PersonInput::other_emails, "other_emails")
        .required()
        .csv_joined_by("; "),
    PersonField::of("additionalInformation", &PersonInput::additional_information, "additional_information"),
    PersonField::of("circleOfRelation", &PersonInput::circle_of_relation, "circle_of_relation")
        .imported_from(7, CsvCellRule::integer),
    PersonField::of("birthday", &PersonInput::birthday, "birthday").column_added_later().not_in_csv(),
    // The CSV import looks the company up by name and never creates one.
    PersonField::of("currentCompanyId", &PersonInput::current_company_id, "current_company_id")
        .imported_from(4, CsvCellRule::company_by_name),
    PersonField::of("primarySourceId", &PersonInput::primary_source_id, "primary_source_id"),
    PersonField::of("directManagerId", &PersonInput::direct_manager_id, "direct_manager_id"),
    PersonField::of("secondarySourceIds", &PersonInput::secondary_source_ids, "")
        .required()
        .not_in_csv(),
    PersonField::created_at(),
    PersonField::updated_at(),
};

void write_json(JsonWriter& writer, const Person& person);
ReadResult<PersonInput> read_person_input(const nlohmann::json& input);
// One person of the export document; the error carries line and column.
ReadResult<Person> read_person(JsonTextReader& reader);

// The column `other_emails` holds the list as one compact JSON array of strings (see
// text_list_to_column).
inline std::string other_emails_to_column(const std::vector<std::string>& other_emails) {
  return text_list_to_column(other_emails);
}

}  // namespace lumevrin::models
