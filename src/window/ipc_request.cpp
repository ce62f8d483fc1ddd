#include "window/ipc_request.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include <simdjson.h>
#include <unicode/utf8.h>

#include "core/dispatch/invocation.hpp"
#include "window/app_config.hpp"

#include "window/transport_names.hpp"

namespace lumevrin::window {

bool is_app_page(std::string_view page_uri) {
  if (!page_uri.starts_with(kAppOrigin)) return false;
  const std::string_view rest = page_uri.substr(kAppOrigin.size());
  // "lumevrin://localhost.evil/" or "lumevrin://localhost:8080/" is another origin.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

models::Expected<IpcCall, std::string> parse_ipc_message(std::string_view text) {
  nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return std::unexpected("IPC messages must be JSON objects");
  auto command = message.find("command");
  if (command == message.end() || !command->is_string() || command->get_ref<const std::string&>().empty()) {
    return std::unexpected("missing command name");
  }
  IpcCall call{command->get<std::string>(), nlohmann::json::object(), std::nullopt};
  if (auto arguments = message.find("args"); arguments != message.end()) call.arguments = std::move(*arguments);
  if (auto delivery = message.find("delivery"); delivery != message.end()) {
    if (!delivery->is_number_unsigned() || delivery->get<std::uint64_t>() == 0 ||
        delivery->get<std::uint64_t>() > kMaxPageDelivery) {
      return std::unexpected("delivery must be an integer from 1 to " + std::to_string(kMaxPageDelivery));
    }
    call.delivery = delivery->get<std::uint64_t>();
  }
  return call;
}

namespace {

void append_unit(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15],
                          kHex[unit & 15]};
  out.append(escape, sizeof escape);
}

}  // namespace

std::string json_as_ascii(std::string text) {
  const auto wide = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
  if (std::find_if(text.begin(), text.end(), wide) == text.end()) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  append_json_as_ascii(out, text);
  return out;
}

void append_json_as_ascii(std::string& out, std::string_view json) {
  std::size_t at = 0;
  while (at < json.size()) {
    const std::size_t start = at;
    while (at < json.size() && static_cast<unsigned char>(json[at]) < 0x80) ++at;
    out.append(json, start, at - start);
    if (at == json.size()) break;
    // Each longest start of a well-formed sequence, or a stray byte, becomes one U+FFFD, as a
    // browser's decoder makes it.
    UChar32 code_point;
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(json.data()), at, json.size(), code_point);
    if (code_point >= 0x10000) {
      append_unit(out, 0xD800 + ((code_point - 0x10000) >> 10));
      append_unit(out, 0xDC00 + ((code_point - 0x10000) & 0x3FF));
    } else {
      append_unit(out, code_point);
    }
  }
}

namespace {

// One complete JSON value, read as JSON reads it, with no member named "__proto__" at any depth
// (an array when `array` is set). `json` must be followed by simdjson::SIMDJSON_PADDING readable
// bytes.
bool reads_alike_as_script(simdjson::dom::parser& parser, std::string_view json, bool array) {
  simdjson::dom::element root;
  if (parser.parse(json.data(), json.size(), false).get(root) != simdjson::SUCCESS) return false;
  if (array && !root.is_array()) return false;
  std::vector<simdjson::dom::element> open{root};
  while (!open.empty()) {
    const simdjson::dom::element value = open.back();
    open.pop_back();
    if (value.is_array()) {
      for (simdjson::dom::element item : simdjson::dom::array(value)) {
        if (item.is_array() || item.is_object()) open.push_back(item);
      }
    } else if (value.is_object()) {
      for (simdjson::dom::key_value_pair member : simdjson::dom::object(value)) {
        if (member.key == "__proto__") return false;
        if (member.value.is_array() || member.value.is_object()) open.push_back(member.value);
      }
    }
  }
  return true;
}

// `<bridge>.<call>([<id>,<value>])` with the value written by `write`, checked where it
// lies in the script: the script's own room past its end is the parser's padding, so the value
// is never copied to be checked.
template <class Write>
std::optional<std::string> checked_script(std::string_view call, std::uint64_t id, std::size_t value_size,
                                          Write write, simdjson::dom::parser& parser, bool array,
                                          std::string_view member = {}) {
  std::string script(transport::kBridge);
  script.append(".").append(call).append("([").append(std::to_string(id)).append(",");
  script.reserve(script.size() + value_size + value_size / 16 + 2 + simdjson::SIMDJSON_PADDING);
  const std::size_t value_from = script.size();
  write(script);
  const std::size_t value_size_written = script.size() - value_from;
  if (!member.empty()) script.append(",").append(member);
  script.append("])");
  if (script.capacity() < script.size() + simdjson::SIMDJSON_PADDING) {
    script.reserve(script.size() + simdjson::SIMDJSON_PADDING);
  }
  if (!reads_alike_as_script(parser, std::string_view(script).substr(value_from, value_size_written), array)) {
    return std::nullopt;
  }
  return script;
}

// A member of a top-level object whose value is an array, as it lies in the object's text: its
// name as written (quotes and all), its brackets, and the commas between its rows.
struct ArrayMember {
  std::string_view name;
  std::size_t open = 0;
  std::size_t close = 0;
  std::vector<std::size_t> commas;
};

// The array members of the object `json` is; none when it is not an object. Only brackets,
// commas and strings are looked at: the scripts made from these spans are checked as JSON.
std::vector<ArrayMember> array_members(std::string_view json) {
  std::vector<ArrayMember> members;
  std::size_t at = json.find_first_not_of(" \t\r\n");
  if (at == std::string_view::npos || json[at] != '{') return members;
  int depth = 0;
  std::string_view last_name;
  bool in_member = false;
  for (; at < json.size(); ++at) {
    const char c = json[at];
    if (c == '"') {
      const std::size_t from = at;
      for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] == '\\') ++at;
      }
      // At the object's own level, the last text before an array is that member's name.
      if (depth == 1) last_name = json.substr(from, at + 1 - from);
    } else if (c == '{' || c == '[') {
      if (++depth == 2 && c == '[') {
        members.push_back({last_name, at, 0, {}});
        in_member = true;
      }
    } else if (c == '}' || c == ']') {
      if (depth-- == 2 && in_member) {
        members.back().close = at;
        in_member = false;
      }
    } else if (c == ',' && depth == 2 && in_member) {
      members.back().commas.push_back(at);
    }
  }
  // A text cut short leaves a member open: it is not split (its check refuses it anyway).
  if (in_member) members.pop_back();
  return members;
}

}  // namespace

std::optional<std::vector<std::string>> value_scripts(std::uint64_t id, std::string_view ascii_json) {
  if (ascii_json.size() < kScriptReplyMinBytes) return std::nullopt;
  std::vector<std::string> scripts;
  std::string rest;
  std::size_t copied = 0;
  thread_local simdjson::dom::parser kept;
  for (const ArrayMember& member : array_members(ascii_json)) {
    if (member.close - member.open < 2 * transport::kPieceBytes) continue;
    std::size_t from = member.open + 1;
    for (const std::size_t comma : member.commas) {
      if (comma - from < transport::kPieceBytes) continue;
      const std::string_view rows = ascii_json.substr(from, comma - from);
      // As for piece_script: a piece made long by one long row gets a parser of its own.
      simdjson::dom::parser once;
      auto script = checked_script(
          transport::kPartCall, id, rows.size() + 2, [&](std::string& out) { out.append("[").append(rows).append("]"); },
          rows.size() <= 2 * transport::kPieceBytes ? kept : once, true, member.name);
      if (!script) return std::nullopt;
      scripts.push_back(std::move(*script));
      from = comma + 1;
    }
    rest.append(ascii_json, copied, member.open + 1 - copied);
    copied = from;
  }
  if (scripts.empty()) {
    auto whole = value_script(id, ascii_json);
    if (!whole) return std::nullopt;
    return std::vector<std::string>{std::move(*whole)};
  }
  rest.append(ascii_json, copied);
  simdjson::dom::parser parser;
  auto last = checked_script(
      transport::kDeliverCall, id, rest.size(), [&](std::string& out) { out.append(rest); }, parser, false);
  if (!last) return std::nullopt;
  scripts.push_back(std::move(*last));
  return scripts;
}

std::optional<std::string> value_script(std::uint64_t id, std::string_view ascii_json) {
  if (ascii_json.size() < kScriptReplyMinBytes) return std::nullopt;
  // A parser of its own: one kept for whole values would keep the room of the largest.
  simdjson::dom::parser parser;
  return checked_script(
      transport::kDeliverCall, id, ascii_json.size(), [&](std::string& out) { out.append(ascii_json); }, parser, false);
}

std::optional<std::string> piece_script(std::uint64_t id, std::string_view rows) {
  // Pieces are of about one size: one parser per thread keeps its room, so a piece is checked in
  // memory already in use rather than in new pages. A piece made long by one long row gets a
  // parser of its own, so that room is not kept.
  thread_local simdjson::dom::parser kept;
  simdjson::dom::parser once;
  return checked_script(
      transport::kPartCall, id, rows.size(), [&](std::string& out) { append_json_as_ascii(out, rows); },
      rows.size() <= 2 * transport::kPieceBytes ? kept : once, true);
}

std::string reply_marker(std::uint64_t id, std::size_t scripts) {
  return std::string(transport::kDeliveryMarker) + std::to_string(id) + ":" + std::to_string(scripts);
}

std::optional<unsigned long> channel_id_from_reference(std::string_view reference) {
  if (!reference.starts_with(transport::kChannelPrefix)) return std::nullopt;
  const std::string_view digits = reference.substr(transport::kChannelPrefix.size());
  unsigned long id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return id;
}

}  // namespace lumevrin::window
