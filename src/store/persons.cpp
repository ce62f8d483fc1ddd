/*
 * Describes persons as data for the shared record code, which does the reading and writing; both
 * functions only pass that one constant on.
 */
#include "store/persons.hpp"

#include "store/record_store.hpp"

namespace lumevrin::store {
namespace {

using models::Person;
using models::PersonInput;

// The owner is bound to ?1 because insert_pair lists person_id first. With skips_owner_id, saving
// person a with the sources a and b writes only the pair (a, b). No check_update is set, so it
// stays null.
constexpr RecordKind<Person, PersonInput> kPersons{
    .table = "persons",
    .fields = models::kPersonFields,
    .order_by = "last_name COLLATE NOCASE, first_name COLLATE NOCASE",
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
    .not_found_after_update = "person not found after update",
};

}  // namespace

Result<std::vector<Person>> load_all_persons(sqlite::Connection& connection) { return load_all(connection, kPersons); }

// The constant has static storage, so the reference stays valid for the whole run.
const RecordKind<models::Person, models::PersonInput>& person_kind() { return kPersons; }

}  // namespace lumevrin::store
