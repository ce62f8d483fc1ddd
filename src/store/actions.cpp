/*
 * Describes how actions and their links to persons are stored, as one constant set of SQL texts
 * that the shared record functions work from, and adds a read by rowid. That read fetches the rows
 * first and the links second, then joins the two in memory by action id.
 */
#include "store/actions.hpp"

#include "store/record_store.hpp"

namespace lumevrin::store {
namespace {

using models::Action;
using models::ActionInput;

// INSERT OR IGNORE skips a pair that would break a uniqueness rule of the link table instead of
// failing the statement. The owner_parameter of 1 matches action_id, which is ?1 in insert_pair.
constexpr RecordKind<Action, ActionInput> kActions{
    .table = "actions",
    .fields = models::kActionFields,
    // Dates compare as text, byte by byte: the same date in two text forms sorts by its text.
    .order_by = "scheduled_date DESC",
    .delete_by_id = "DELETE FROM actions WHERE id = ?1",
    .links =
        {
            .select_for_owner = "SELECT person_id FROM action_to_persons WHERE action_id = ?1",
            .select_all_pairs = "SELECT action_id, person_id FROM action_to_persons ORDER BY action_id, person_id",
            .delete_for_owner = "DELETE FROM action_to_persons WHERE action_id = ?1",
            .insert_pair = "INSERT OR IGNORE INTO action_to_persons (action_id, person_id) VALUES (?1, ?2)",
            .owner_parameter = 1,
        },
    .not_found_after_update = "action not found after update",
};

// The persons of the listed actions, in the order the action's own link read gives them.
constexpr std::string_view kPersonsOfRowids =
    "SELECT action_id, person_id FROM action_to_persons"
    " WHERE action_id IN (SELECT id FROM actions WHERE rowid IN (SELECT value FROM json_each(?1)))"
    " ORDER BY action_id, person_id";
// The listed actions' rows, each with its rowid after the kind's columns.
const std::string& actions_of_rowids() {
  // Built on the first call and then kept. json_each unfolds the single bound array into rows, so
  // the text stays the same for any number of rowids.
  static const std::string sql = "SELECT " + stored_row(kActions).columns() +
                                 ", rowid FROM actions WHERE rowid IN (SELECT value FROM json_each(?1)) ORDER BY rowid";
  return sql;
}

}  // namespace

// Rowids without an action are passed over and repeated ones count once: [7,7,9] with no row 9
// gives one pair, for 7.
Result<std::vector<std::pair<std::int64_t, Action>>> load_actions_by_rowid(sqlite::Connection& connection,
                                                                            const std::string& rowids_json) {
  const auto& stored = stored_row(kActions);
  auto statement = connection.prepare(actions_of_rowids());
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, rowids_json); !bound) return std::unexpected(bound.error());
  std::vector<std::pair<std::int64_t, Action>> actions;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    auto action = stored.read(*statement);
    // One unreadable row gives up the whole load, so a caller never gets a partial list.
    if (!action) return std::unexpected(action.error());
    // Columns count from zero: if the kind has six, they are 0 to 5 and the rowid is at 6.
    auto rowid = statement->int64(stored.column_count());
    if (!rowid) return std::unexpected(rowid.error());
    actions.emplace_back(*rowid, std::move(*action));
  }
  auto persons = read_link_pairs(connection, kPersonsOfRowids, rowids_json);
  if (!persons) return std::unexpected(persons.error());
  // The links are keyed by the action's id, not by its rowid.
  for (auto& [rowid, action] : actions) action.to_person_ids = persons->copy_of(action.id);
  return actions;
}

Result<std::vector<Action>> load_all_actions(sqlite::Connection& connection) { return load_all(connection, kActions); }

const RecordKind<models::Action, models::ActionInput>& action_kind() { return kActions; }

}  // namespace lumevrin::store
