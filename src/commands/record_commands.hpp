#pragma once

#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_store.hpp"
#include "core/dispatch/command.hpp"

namespace lumevrin::commands {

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
                                          std::expected<Input, std::string> (*read_input)(const nlohmann::json&)) {
  const StateArg state{"state"};
  const TextArg id{"id"};
  const RecordArg<Input> input{"input", read_input};
  const auto* described = &kind;
  return {
      sync_command(
          names.list,
          [described](AppState& s, const ReplyPieces& pieces) { return list_records(s, *described, pieces); }, state,
          ReplyPiecesArg{}),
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
