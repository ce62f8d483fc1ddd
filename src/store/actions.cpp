#include "store/actions.hpp"

#include "store/record_store.hpp"
#include "store/row_json.hpp"
#include "store/row_reader.hpp"

namespace lumevrin::store {
namespace {

using models::Action;
using models::ActionInput;

// Columns by name, in the table's own order.
#define ACTION_COLUMNS                                                                            \
  "id, title, status, preparation, conclusion, scheduled_date, completed_date, discussion_type, " \
  "created_at, updated_at"

Result<Action> action_from_row(const sqlite::Statement& row) {
  Action action;
  RowReader read(row);
  read(action.id)(action.title)(action.status)(action.preparation)(action.conclusion)(action.scheduled_date)(
      action.completed_date)(action.discussion_type)(action.created_at)(action.updated_at);
  if (auto complete = read.finish(); !complete) return std::unexpected(complete.error());
  return action;
}

// The JSON form of the same row, for lists (see RowJson).
Status action_to_json(const sqlite::Statement& row, const RowLinks& persons, models::JsonWriter& out) {
  RowJson write(row, out);
  write.text("id", 0).text("title", 1).text("status", 2).optional_text("preparation", 3).optional_text("conclusion", 4);
  write.text("scheduledDate", 5).optional_text("completedDate", 6).optional_text("discussionType", 7);
  write.json_list("toPersonIds", persons.json()).text("createdAt", 8).text("updatedAt", 9);
  return write.finish();
}

// Dates and status are stored as sent: completed_date is never derived from the status.
Status insert_action(sqlite::Connection& connection, const std::string& id, const ActionInput& input,
                     const std::string& now) {
  return run_statement(
      connection,
      "INSERT INTO actions (id, title, status, preparation, conclusion, scheduled_date, completed_date, "
      "discussion_type, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
      id, input.title, input.status, input.preparation, input.conclusion, input.scheduled_date, input.completed_date,
      input.discussion_type, now, now);
}

Status update_action(sqlite::Connection& connection, const std::string& id, const ActionInput& input,
                     const std::string& now) {
  return run_statement(
      connection,
      "UPDATE actions SET title = ?1, status = ?2, preparation = ?3, conclusion = ?4, scheduled_date = ?5, "
      "completed_date = ?6, discussion_type = ?7, updated_at = ?8 WHERE id = ?9",
      input.title, input.status, input.preparation, input.conclusion, input.scheduled_date, input.completed_date,
      input.discussion_type, now, id);
}

constexpr RecordKind<Action, ActionInput> kActions{
    // Dates compare as text, byte by byte: the same date in two text forms sorts by its text.
    .select_all = "SELECT " ACTION_COLUMNS " FROM actions ORDER BY scheduled_date DESC",
    .select_by_id = "SELECT " ACTION_COLUMNS " FROM actions WHERE id = ?1",
    .delete_by_id = "DELETE FROM actions WHERE id = ?1",
    .links =
        {
            .select_for_owner = "SELECT person_id FROM action_to_persons WHERE action_id = ?1",
            .select_all_pairs = "SELECT action_id, person_id FROM action_to_persons ORDER BY action_id, person_id",
            .delete_for_owner = "DELETE FROM action_to_persons WHERE action_id = ?1",
            .insert_pair = "INSERT OR IGNORE INTO action_to_persons (action_id, person_id) VALUES (?1, ?2)",
            .owner_parameter = 1,
        },
    .record_links = &Action::to_person_ids,
    .input_links = &ActionInput::to_person_ids,
    .from_row = action_from_row,
    .write_row = action_to_json,
    .insert = insert_action,
    .update = update_action,
    .not_found_after_update = "action not found after update",
};

// The persons of the listed actions, in the order the action's own link read gives them.
constexpr std::string_view kPersonsOfRowids =
    "SELECT action_id, person_id FROM action_to_persons"
    " WHERE action_id IN (SELECT id FROM actions WHERE rowid IN (SELECT value FROM json_each(?1)))"
    " ORDER BY action_id, person_id";
constexpr std::string_view kActionsOfRowids =
    "SELECT " ACTION_COLUMNS ", rowid FROM actions WHERE rowid IN (SELECT value FROM json_each(?1)) ORDER BY rowid";
constexpr int kRowidColumn = 10;

#undef ACTION_COLUMNS

}  // namespace

Result<std::vector<std::pair<std::int64_t, Action>>> load_actions_by_rowid(sqlite::Connection& connection,
                                                                            const std::string& rowids_json) {
  auto statement = connection.prepare(kActionsOfRowids);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, rowids_json); !bound) return std::unexpected(bound.error());
  std::vector<std::pair<std::int64_t, Action>> actions;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    auto action = action_from_row(*statement);
    if (!action) return std::unexpected(action.error());
    auto rowid = statement->int64(kRowidColumn);
    if (!rowid) return std::unexpected(rowid.error());
    actions.emplace_back(*rowid, std::move(*action));
  }
  auto persons = read_link_pairs(connection, kPersonsOfRowids, rowids_json);
  if (!persons) return std::unexpected(persons.error());
  for (auto& [rowid, action] : actions) action.to_person_ids = persons->copy_of(action.id);
  return actions;
}

Result<std::vector<Action>> load_all_actions(sqlite::Connection& connection) { return load_all(connection, kActions); }

Result<std::optional<Action>> find_action(sqlite::Connection& connection, const std::string& id) {
  return find(connection, kActions, id);
}

const RecordKind<models::Action, models::ActionInput>& action_kind() { return kActions; }

}  // namespace lumevrin::store
