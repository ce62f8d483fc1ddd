/*
 * Turns the members of a call's JSON arguments into the typed values a command body takes. A
 * reader finds its member, has it converted, and puts a refusal into one envelope naming the key
 * and the command. Members are passed around as pointers into the invocation's arguments, so they
 * are valid only while that invocation lives and its arguments stay unchanged. Errors leave here
 * already encoded as JSON strings, while the details handed to invalid_args are plain text.
 */
#include "core/dispatch/arguments.hpp"

#include <limits>
#include <optional>
#include <type_traits>

#include "models/input_reader.hpp"
#include "models/json_text.hpp"
#include "models/read_errors.hpp"
#include "models/text_limits.hpp"

namespace lumevrin {
namespace {

// For key `path` of command `c` the detail reads "command c missing required key path", inside the
// usual envelope.
std::string missing_key(const CallContext& call, std::string_view key) {
  return invalid_args(call, key,
                      "command " + std::string(call.command) + " missing required key " + std::string(key));
}

// Null means that there is no such member; a member holding JSON null still gives a pointer, which
// lets required_member accept it and leave the refusal to the type check.
const nlohmann::json* find_member(const CallContext& call, std::string_view key) {
  const auto& arguments = call.invocation.arguments;
  if (!arguments.is_object()) return nullptr;
  auto found = arguments.find(key);
  return found == arguments.end() ? nullptr : &*found;
}

}  // namespace

std::string invalid_args(const CallContext& call, std::string_view key, std::string_view detail) {
  // The whole message is encoded once, here. A detail that was already JSON text would come out
  // quoted twice.
  return json_string("invalid args `" + std::string(key) + "` for command `" + std::string(call.command) +
                     "`: " + std::string(detail));
}

ArgResult<const nlohmann::json*> required_member(const CallContext& call, std::string_view key) {
  const nlohmann::json* member = find_member(call, key);
  if (!member) return std::unexpected(missing_key(call, key));
  return member;
}

ArgResult<const nlohmann::json*> optional_member(const CallContext& call, std::string_view key) {
  const nlohmann::json* member = find_member(call, key);
  // This nullptr is a success. Callers test the result first for failure and then the pointer
  // inside it for absence.
  if (!member || member->is_null()) return nullptr;
  return member;
}

ArgResult<AppArg::value_type> AppArg::read(const CallContext& call) const { return std::ref(*call.invocation.app); }

ArgResult<StateArg::value_type> StateArg::read(const CallContext& call) const {
  // A missing application handle and a handle without state end in the same error.
  AppState* state = call.invocation.app ? call.invocation.app->state() : nullptr;
  if (!state) {
    return std::unexpected(json_string("state not managed for field `" + std::string(key) + "` on command `" +
                                       std::string(call.command) + "`"));
  }
  return std::ref(*state);
}

// The detail of a value the reader refused, inside the framework's envelope.
template <class T>
ArgResult<T> in_envelope(const CallContext& call, std::string_view key, models::ReadResult<T> read) {
  // The reader's error is plain text until this point; invalid_args adds the key and command and
  // encodes it.
  if (!read) return std::unexpected(invalid_args(call, key, read.error()));
  return std::move(*read);
}

namespace {

// A text argument within the limit of a text field.
template <class T>
models::ReadResult<T> within_limit(models::ReadResult<T> read) {
  // A value already refused keeps its own error. The size check needs a value to look at.
  if (!read) return read;
  bool fits = true;
  if constexpr (std::is_same_v<T, std::string>) {
    // The size is in bytes of UTF-8, not characters, so a two-byte letter counts twice. A text
    // exactly at the limit passes.
    fits = read->size() <= models::kMaxTextBytes;
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    fits = !*read || (*read)->size() <= models::kMaxTextBytes;
  } else {
    // Each text is held to the limit by itself. The total is not checked here, and an empty list
    // passes.
    for (const auto& text : *read) fits = fits && text.size() <= models::kMaxTextBytes;
  }
  if (!fits) return std::unexpected(models::text_too_long(models::kMaxTextBytes));
  return read;
}

}  // namespace

ArgResult<std::string> TextArg::read(const CallContext& call) const {
  auto member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  return in_envelope(call, key, within_limit(models::read_text(**member)));
}

ArgResult<std::optional<std::string>> OptionalTextArg::read(const CallContext& call) const {
  auto member = optional_member(call, key);
  if (!member) return std::unexpected(member.error());
  // Absent and null both end here as an empty optional, so the converter below sees only members
  // that hold something.
  if (!*member) return std::optional<std::string>();
  return in_envelope(call, key, within_limit(models::read_optional_text(**member)));
}

ArgResult<std::vector<std::string>> TextListArg::read(const CallContext& call) const {
  auto member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  return in_envelope(call, key, within_limit(models::read_text_list(**member)));
}

ArgResult<std::optional<int64_t>> OptionalIntArg::read(const CallContext& call) const {
  auto member = optional_member(call, key);
  if (!member) return std::unexpected(member.error());
  if (!*member) return std::optional<int64_t>();
  return in_envelope(call, key, models::read_optional_int64(**member));
}

ArgResult<bool> BoolArg::read(const CallContext& call) const {
  auto member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  // Only true and false are taken: 0, 1 and "true" are refused as the wrong type.
  if (!(*member)->is_boolean()) {
    return std::unexpected(
        invalid_args(call, key, models::invalid_type(models::describe_json_value(**member), "a boolean")));
  }
  return (*member)->get<bool>();
}

ArgResult<std::shared_ptr<Channel>> ChannelArg::read(const CallContext& call) const {
  auto member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  if (!(*member)->is_string()) {
    return std::unexpected(
        invalid_args(call, key, models::invalid_type(models::describe_json_value(**member), "a string")));
  }
  auto channel = call.invocation.app->channel((*member)->get_ref<const std::string&>());
  // A channel the application does not give is answered with its own error text, encoded but
  // without the envelope, unlike the type error above.
  if (!channel) return std::unexpected(json_string(channel.error()));
  return std::move(*channel);
}

// Names are listed in the order given: "x" against a and b gives "unknown variant `x`, expected
// one of `a`, `b`". The result is plain text for invalid_args to wrap.
std::string unknown_variant(std::string_view found, const std::vector<std::string_view>& accepted) {
  std::string text = "unknown variant `" + std::string(found) + "`, expected one of ";
  for (std::size_t i = 0; i < accepted.size(); ++i) {
    if (i > 0) text += ", ";
    text += "`" + std::string(accepted[i]) + "`";
  }
  return text;
}

std::string enum_type_error(const nlohmann::json& value) {
  return models::invalid_type(models::describe_json_value(value), "string or map");
}

}  // namespace lumevrin
