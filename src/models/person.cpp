/*
 * Writes and reads persons through two field lists derived at compile time from kPersonFields, one
 * for whole records and one for the page's input.
 */
#include "models/person.hpp"

#include "models/record_fields.hpp"

namespace lumevrin::models {

namespace {

constexpr auto kPersonJson = record_side(kPersonFields);
// Every field becomes optional here, so an absent `lastName` reads as empty.
constexpr auto kPersonInputJson = input_side<kPersonFields>();

}  // namespace

void write_json(JsonWriter& writer, const Person& person) {
  write_record<Person>(writer, person, kPersonJson);
}

ReadResult<PersonInput> read_person_input(const nlohmann::json& input) {
  return read_record<PersonInput>(input, kPersonInputJson, "struct PersonInput");
}

ReadResult<Person> read_person(JsonTextReader& reader) {
  return read_record<Person>(reader, kPersonJson, "struct Person");
}

}  // namespace lumevrin::models
