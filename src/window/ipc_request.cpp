#include "window/ipc_request.hpp"

#include <algorithm>
#include <charconv>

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

bool reads_alike_as_script(std::string_view json) {
  if (json.find("__proto__") != std::string_view::npos) return false;
  // The serialisers escape control characters and what lies beyond ASCII; an escaped ASCII
  // character (U+0020 to U+007F) is read back by the script parser too, and could spell the name.
  for (auto at = json.find("\\u00"); at != std::string_view::npos; at = json.find("\\u00", at + 1)) {
    if (at + 6 > json.size() || (json[at + 4] >= '2' && json[at + 4] <= '7')) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> reply_script(std::uint64_t id, std::string_view ascii_json) {
  if (ascii_json.size() < kScriptReplyMinBytes || !reads_alike_as_script(ascii_json)) return std::nullopt;
  const std::string head = "__LUMEVRIN_IPC__.deliver([" + std::to_string(id) + ",";
  std::string script;
  script.reserve(head.size() + ascii_json.size() + 2);
  script.append(head).append(ascii_json).append("])");
  return script;
}

std::string reply_marker(std::uint64_t id) { return "#" + std::to_string(id); }

std::optional<std::string> reply_part_script(std::uint64_t id, std::string_view piece, bool last) {
  std::string_view rows = piece;
  if (!rows.empty() && (rows.front() == '[' || rows.front() == ',')) rows.remove_prefix(1);
  if (last && !rows.empty() && rows.back() == ']') rows.remove_suffix(1);
  if (rows.empty()) return std::nullopt;
  std::string script = "__LUMEVRIN_IPC__.part([" + std::to_string(id) + ",[";
  const std::size_t head = script.size();
  script.reserve(head + rows.size() + rows.size() / 16 + 3);
  append_json_as_ascii(script, rows);
  if (!reads_alike_as_script(std::string_view(script).substr(head))) return std::nullopt;
  script.append("]])");
  return script;
}

std::string reply_drop_script(std::uint64_t id) { return "__LUMEVRIN_IPC__.drop(" + std::to_string(id) + ")"; }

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
