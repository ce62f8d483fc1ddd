#include "window/ipc_request.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include <simdjson.h>

#include "window/app_config.hpp"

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

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence that starts beyond ASCII at `at`; moves `at` past it. Overlong
// forms, surrogates, values beyond U+10FFFF and cut sequences give the replacement character.
char32_t next_code_point(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < length; ++i) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return kReplacement;
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  return value;
}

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
    const char32_t code_point = next_code_point(json, at);
    if (code_point >= 0x10000) {
      append_unit(out, 0xD800 + ((code_point - 0x10000) >> 10));
      append_unit(out, 0xDC00 + ((code_point - 0x10000) & 0x3FF));
    } else {
      append_unit(out, code_point);
    }
  }
}

namespace {

// One complete JSON value, read as JSON reads it, with no member named "__proto__" at any depth.
// `json` must be followed by simdjson::SIMDJSON_PADDING readable bytes.
bool reads_alike_as_script(std::string_view json) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(json.data(), json.size(), false).get(root) != simdjson::SUCCESS) return false;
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

}  // namespace

namespace {

std::string compose(std::string_view call, std::uint64_t id, std::string_view open, std::string_view value,
                    std::string_view close) {
  std::string script = "__LUMEVRIN_IPC__.";
  script.append(call).append("([").append(std::to_string(id)).append(",").append(open);
  script.reserve(script.size() + value.size() + close.size() + 2);
  script.append(value).append(close).append("])");
  return script;
}

}  // namespace

std::vector<std::string> delivery_scripts(std::uint64_t id, std::string_view ascii_json) {
  if (ascii_json.size() < kScriptReplyMinBytes) return {};
  std::string padded;
  padded.reserve(ascii_json.size() + simdjson::SIMDJSON_PADDING);
  padded.append(ascii_json);
  if (!reads_alike_as_script(padded)) return {};
  padded = {};
  if (ascii_json.front() != '[' || ascii_json.back() != ']') return {compose("deliver", id, "", ascii_json, "")};
  // The value is a checked array: its rows are what lies between the commas at its own depth.
  std::vector<std::string> scripts;
  std::size_t rows_from = 1;
  int depth = 0;
  bool in_string = false;
  for (std::size_t at = 0; at < ascii_json.size(); ++at) {
    const char c = ascii_json[at];
    if (in_string) {
      if (c == '\\') ++at;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') ++depth;
    else if (c == ']' || c == '}') --depth;
    else if (c == ',' && depth == 1 && at - rows_from >= kReplyPieceBytes) {
      scripts.push_back(compose("part", id, "[", ascii_json.substr(rows_from, at - rows_from), "]"));
      rows_from = at + 1;
    }
  }
  scripts.push_back(compose("part", id, "[", ascii_json.substr(rows_from, ascii_json.size() - 1 - rows_from), "]"));
  return scripts;
}

std::string reply_marker(std::uint64_t id, std::size_t scripts) {
  return "#" + std::to_string(id) + ":" + std::to_string(scripts);
}

std::optional<unsigned long> channel_id_from_reference(std::string_view reference) {
  constexpr std::string_view kPrefix = "__CHANNEL__:";
  if (!reference.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = reference.substr(kPrefix.size());
  unsigned long id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return id;
}

}  // namespace lumevrin::window
