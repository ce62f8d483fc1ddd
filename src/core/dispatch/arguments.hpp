#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/dispatch/invocation.hpp"
#include "core/platform/app_handle.hpp"
#include "models/read_errors.hpp"
#include "models/expected.hpp"

namespace lumevrin {

struct AppState;

// What every argument reader sees of the call.
struct CallContext {
  std::string_view command;
  const Invocation& invocation;
};

// A reader's failure is the error value the page receives, already as JSON text.
template <class T>
using ArgResult = models::Expected<T, std::string>;

// The framework's envelope: "invalid args `key` for command `command`: detail".
std::string invalid_args(const CallContext& call, std::string_view key, std::string_view detail);

// Finds the member `key`, or answers the missing-key envelope (also when the arguments are
// not an object, or the call carried raw bytes).
ArgResult<const nlohmann::json*> required_member(const CallContext& call, std::string_view key);
// Absent, and null, give nullptr.
ArgResult<const nlohmann::json*> optional_member(const CallContext& call, std::string_view key);

// Injected: the application handle.
struct AppArg {
  using value_type = std::reference_wrapper<AppHandle>;
  ArgResult<value_type> read(const CallContext& call) const;
};

// Injected: where a list's rows may go while it is written (null: the caller takes it whole).
struct PiecesArg {
  using value_type = ReplyPieces*;
  ArgResult<value_type> read(const CallContext& call) const { return call.invocation.pieces; }
};

// Injected: the stored state; `key` is "state", or "appState" for the update commands.
struct StateArg {
  using value_type = std::reference_wrapper<AppState>;
  std::string_view key = "state";
  ArgResult<value_type> read(const CallContext& call) const;
};

struct TextArg {
  using value_type = std::string;
  std::string_view key;
  ArgResult<std::string> read(const CallContext& call) const;
};

struct OptionalTextArg {
  using value_type = std::optional<std::string>;
  std::string_view key;
  ArgResult<std::optional<std::string>> read(const CallContext& call) const;
};

struct TextListArg {
  using value_type = std::vector<std::string>;
  std::string_view key;
  ArgResult<std::vector<std::string>> read(const CallContext& call) const;
};

struct OptionalIntArg {
  using value_type = std::optional<int64_t>;
  std::string_view key;
  ArgResult<std::optional<int64_t>> read(const CallContext& call) const;
};

struct BoolArg {
  using value_type = bool;
  std::string_view key;
  ArgResult<bool> read(const CallContext& call) const;
};

struct ChannelArg {
  using value_type = std::shared_ptr<Channel>;
  std::string_view key;
  ArgResult<std::shared_ptr<Channel>> read(const CallContext& call) const;
};

// An input record read by its own reader, whose error text becomes the envelope's detail.
template <class Record>
struct RecordArg {
  using value_type = Record;
  std::string_view key;
  models::ReadResult<Record> (*reader)(const nlohmann::json&);
  ArgResult<Record> read(const CallContext& call) const {
    auto member = required_member(call, key);
    if (!member) return std::unexpected(member.error());
    auto record = reader(**member);
    if (!record) return std::unexpected(invalid_args(call, key, record.error()));
    return std::move(*record);
  }
};

// One of a fixed set of strings, e.g. the CSV export's entity.
std::string unknown_variant(std::string_view found, const std::vector<std::string_view>& accepted);
template <class Enum, std::size_t N>
struct VariantArg {
  using value_type = Enum;
  std::string_view key;
  std::array<std::pair<std::string_view, Enum>, N> variants;
  ArgResult<Enum> read(const CallContext& call) const {
    auto member = required_member(call, key);
    if (!member) return std::unexpected(member.error());
    const nlohmann::json& value = **member;
    if (!value.is_string()) return std::unexpected(invalid_args(call, key, variant_type_error(value)));
    const auto& text = value.get_ref<const std::string&>();
    std::vector<std::string_view> names;
    for (const auto& [name, variant] : variants) {
      if (name == text) return variant;
      names.push_back(name);
    }
    return std::unexpected(invalid_args(call, key, unknown_variant(text, names)));
  }

 private:
  static std::string variant_type_error(const nlohmann::json& value);
};

std::string enum_type_error(const nlohmann::json& value);
template <class Enum, std::size_t N>
std::string VariantArg<Enum, N>::variant_type_error(const nlohmann::json& value) {
  return enum_type_error(value);
}

}  // namespace lumevrin
