#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/json_writer.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

class JsonTextReader;

// A contact of the user. Members in declaration order, which is also the order of the JSON form.
struct Person {
  std::string id;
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
  std::string created_at;
  std::string updated_at;

  bool operator==(const Person&) const = default;
};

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
  std::optional<std::int32_t> circle_of_relation;
  std::optional<std::string> birthday;
  std::optional<std::string> current_company_id;
  std::optional<std::string> primary_source_id;
  std::optional<std::string> direct_manager_id;
  std::vector<std::string> secondary_source_ids;

  bool operator==(const PersonInput&) const = default;
};

void write_json(JsonWriter& writer, const Person& person);
ReadResult<PersonInput> read_person_input(const nlohmann::json& input);
// One person of the export document; the error carries line and column.
ReadResult<Person> read_person(JsonTextReader& reader);

// The column `other_emails` holds the list as one compact JSON array of strings.
std::string other_emails_to_column(const std::vector<std::string>& other_emails);
// NULL, or anything but one array of strings (with only whitespace around it), gives the empty
// list: a damaged column must not make the person unreadable.
std::vector<std::string> other_emails_from_column(const std::optional<std::string>& column);

}  // namespace lumevrin::models
