#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_store.hpp"
#include "core/app_state.hpp"
#include "core/dispatch/command.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::commands {

using store::RecordKind;

// The bodies of the five commands: each holds the `db` lock from its first statement to its
// last and releases it before the reply is written.

template <class Record, class Input>
Result<JsonText> list_records(AppState& state, const RecordKind<Record, Input>& kind, ReplyPieces* pieces) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return list_json(**db, kind, pieces);
}

template <class Record, class Input>
Result<std::optional<Record>> get_record(AppState& state, const RecordKind<Record, Input>& kind,
                                         const std::string& id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return find(**db, kind, id);
}

template <class Record, class Input>
Result<Record> create_record(AppState& state, const RecordKind<Record, Input>& kind, const Input& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  const std::string id = new_id();
  if (auto written = write_with_links(**db, kind, store::Write::insert, id, input); !written) {
    return std::unexpected(written.error());
  }
  return read_back(**db, kind, id, store::kInsertFailed);
}

// An id that names no row changes nothing and is told by the read-back; with links to write,
// the owner's foreign key refuses the first link instead.
template <class Record, class Input>
Result<Record> update_record(AppState& state, const RecordKind<Record, Input>& kind, const std::string& id,
                             const Input& input) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  if (kind.check_update) {
    if (auto accepted = kind.check_update(id, input); !accepted) return std::unexpected(accepted.error());
  }
  if (auto written = write_with_links(**db, kind, store::Write::update, id, input); !written) {
    return std::unexpected(written.error());
  }
  return read_back(**db, kind, id, kind.not_found_after_update);
}

// No transaction: the schema's cascades and SET NULLs run inside the one statement. An unknown
// id is no error.
template <class Record, class Input>
Status delete_record(AppState& state, const RecordKind<Record, Input>& kind, const std::string& id) {
  auto db = lock_db(state);
  if (!db) return std::unexpected(db.error());
  return run_statement(**db, kind.delete_by_id, id);
}


struct RecordCommandNames {
  std::string_view list;
  std::string_view get;
  std::string_view create;
  std::string_view update;
  std::string_view remove;
};

// The five entries of one kind, in the order of the command table. `kind` must outlive the
// table (each kind is a constant of its own unit).
template <class Record, class Input>
std::vector<CommandEntry> record_commands(const RecordCommandNames& names, const RecordKind<Record, Input>& kind,
                                          models::ReadResult<Input> (*read_input)(const nlohmann::json&)) {
  const StateArg state{"state"};
  const TextArg id{"id"};
  const RecordArg<Input> input{"input", read_input};
  const auto* described = &kind;
  return {
      sync_command(
          names.list, [described](AppState& s, ReplyPieces* pieces) { return list_records(s, *described, pieces); },
          state, PiecesArg{}),
      sync_command(
          names.get, [described](AppState& s, const std::string& i) { return get_record(s, *described, i); }, state,
          id),
      sync_command(
          names.create, [described](AppState& s, const Input& in) { return create_record(s, *described, in); }, state,
          input),
      sync_command(
          names.update,
          [described](AppState& s, const std::string& i, const Input& in) {
            return update_record(s, *described, i, in);
          },
          state, id, input),
      sync_command(
          names.remove, [described](AppState& s, const std::string& i) { return delete_record(s, *described, i); },
          state, id),
  };
}

}  // namespace lumevrin::commands
