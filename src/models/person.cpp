#include "models/person.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr Field<Person> kPersonFields[] = {
    {"id", &Person::id, kRequired},
    {"firstName", &Person::first_name, kRequired},
    {"lastName", &Person::last_name, kRequired},
    {"department", &Person::department},
    {"role", &Person::role},
    {"mobilePhone", &Person::mobile_phone},
    {"professionalEmail", &Person::professional_email},
    {"otherEmails", &Person::other_emails, kRequired},
    {"additionalInformation", &Person::additional_information},
    {"circleOfRelation", &Person::circle_of_relation},
    {"birthday", &Person::birthday},
    {"currentCompanyId", &Person::current_company_id},
    {"primarySourceId", &Person::primary_source_id},
    {"directManagerId", &Person::direct_manager_id},
    {"secondarySourceIds", &Person::secondary_source_ids, kRequired},
    {"createdAt", &Person::created_at, kRequired},
    {"updatedAt", &Person::updated_at, kRequired},
};

constexpr Field<PersonInput> kPersonInputFields[] = {
    {"firstName", &PersonInput::first_name},
    {"lastName", &PersonInput::last_name},
    {"department", &PersonInput::department},
    {"role", &PersonInput::role},
    {"mobilePhone", &PersonInput::mobile_phone},
    {"professionalEmail", &PersonInput::professional_email},
    {"otherEmails", &PersonInput::other_emails},
    {"additionalInformation", &PersonInput::additional_information},
    {"circleOfRelation", &PersonInput::circle_of_relation},
    {"birthday", &PersonInput::birthday},
    {"currentCompanyId", &PersonInput::current_company_id},
    {"primarySourceId", &PersonInput::primary_source_id},
    {"directManagerId", &PersonInput::direct_manager_id},
    {"secondarySourceIds", &PersonInput::secondary_source_ids},
};

}  // namespace

void write_json(JsonWriter& writer, const Person& person) {
  write_record<Person>(writer, person, kPersonFields);
}

ReadResult<PersonInput> read_person_input(const nlohmann::json& input) {
  return read_record<PersonInput>(input, kPersonInputFields, "struct PersonInput");
}

ReadResult<Person> read_person(JsonTextReader& reader) {
  return read_record<Person>(reader, kPersonFields, "struct Person");
}

std::string other_emails_to_column(const std::vector<std::string>& other_emails) {
  JsonWriter writer;
  writer.string_list(other_emails);
  return writer.take();
}

std::vector<std::string> other_emails_from_column(const std::optional<std::string>& column) {
  if (!column) return {};
  JsonTextReader reader(*column);
  auto list = reader.read_text_list();
  if (!list || !reader.finish()) return {};
  return std::move(*list);
}

}  // namespace lumevrin::models
