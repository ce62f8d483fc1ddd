/*
 * Pulls values out of JSON text with one cursor, pos_, that moves forward over text_ and never
 * back. A caller opens a container with begin_object or begin_array, then alternates next_member
 * or next_element with exactly one read or skip of the value, until false reports the closing
 * bracket; finish then checks the tail. Failures travel up as std::unexpected with their position
 * already added, so outer methods pass the text on unchanged. After an error the cursor is left
 * wherever the scan stopped, which is not a place to resume from.
 */
#include "models/json_text_reader.hpp"

#include <charconv>

namespace lumevrin::models {

namespace {

// Unknown members are skipped recursively; a hostile file must not exhaust the stack.
constexpr int kMaxSkipDepth = 128;

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the well-formed UTF-8 sequence that starts at `pos`, or 0 (overlong forms, surrogates
// and code points above U+10FFFF are not well-formed).
std::size_t utf8_sequence_length(std::string_view text, std::size_t pos) {
  // Past the end this yields 0, which fails the continuation test, so a sequence cut short by the
  // end of the text is refused without reading out of bounds.
  const auto byte = [&](std::size_t i) {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
  };
  const auto continuation = [&](std::size_t i, unsigned char low = 0x80,
                                unsigned char high = 0xBF) {
    const unsigned char b = byte(i);
    return b >= low && b <= high;
  };
  const unsigned char lead = byte(0);
  // 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1 could only encode code points below
  // 0x80 in two bytes, so the leads begin at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The second byte carries the limits: after 0xE0 a value below 0xA0 would be an overlong form
    // of a code point under U+0800, and after 0xED one above 0x9F would be a surrogate (0xED 0xA0
    // 0x80 is U+D800).
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return continuation(1, low, high) && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After 0xF0 a second byte below 0x90 would encode less than U+10000, and after 0xF4 one above
    // 0x8F would pass U+10FFFF.
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

// Expects a code point up to U+10FFFF that is no surrogate, which scan_escape ensures.
// Continuation bytes take six bits each: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes 0xC3 0xA9.
void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string JsonTextReader::error_at(std::size_t offset, std::string_view message) const {
  // Positions are worked out only on the error path, so reading pays nothing for them.
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  std::string error(message);
  error.append(" at line ").append(std::to_string(line));
  error.append(" column ").append(std::to_string(offset - line_start + 1));
  return error;
}

void JsonTextReader::skip_whitespace() {
  while (!at_end()) {
    const unsigned char c = current();
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++pos_;
  }
}

ReadResult<JsonTextReader::Container> JsonTextReader::begin_object(
    std::string_view expected) {
  skip_whitespace();
  if (at_end() || current() != '{') return std::unexpected(wrong_type(expected));
  Container object{false, pos_};
  ++pos_;
  return object;
}

// The previous member's value must have been consumed before the call, as the next byte is taken
// for a comma or the closing brace. item_offset is set to the key before it is scanned, and to the
// brace at the end, so that the caller can aim error_at at a repeated or a lacking member.
ReadResult<bool> JsonTextReader::next_member(Container& object, std::string& name) {
  static constexpr std::string_view kEof = "EOF while parsing an object";
  skip_whitespace();
  if (at_end()) return std::unexpected(error_here(kEof));
  if (current() == '}') {
    object.item_offset = pos_++;
    return false;
  }
  if (object.has_items) {
    if (current() != ',') return std::unexpected(error_here("expected `,` or `}`"));
    ++pos_;
    skip_whitespace();
    if (at_end()) return std::unexpected(error_here(kEof));
    // The brace test above ran before the comma was consumed; without this second one, `{"a":1,}`
    // would be reported as a bad key.
    if (current() == '}') return std::unexpected(error_here("trailing comma"));
  }
  if (current() != '"') return std::unexpected(error_here("key must be a string"));
  object.item_offset = pos_;
  // scan_string appends, so the last member's name has to be cleared first.
  name.clear();
  if (auto key = scan_string(name); !key) return std::unexpected(std::move(key.error()));
  skip_whitespace();
  if (at_end()) return std::unexpected(error_here(kEof));
  if (current() != ':') return std::unexpected(error_here("expected `:`"));
  ++pos_;
  object.has_items = true;
  return true;
}

ReadResult<JsonTextReader::Container> JsonTextReader::begin_array(
    std::string_view expected) {
  skip_whitespace();
  if (at_end() || current() != '[') return std::unexpected(wrong_type(expected));
  Container array{false, pos_};
  ++pos_;
  return array;
}

// Leaves the cursor at the element without checking that a value starts there: `[,` gets true, and
// the fault shows up in the read that follows.
ReadResult<bool> JsonTextReader::next_element(Container& array) {
  static constexpr std::string_view kEof = "EOF while parsing a list";
  skip_whitespace();
  if (at_end()) return std::unexpected(error_here(kEof));
  if (current() == ']') {
    array.item_offset = pos_++;
    return false;
  }
  if (array.has_items) {
    if (current() != ',') return std::unexpected(error_here("expected `,` or `]`"));
    ++pos_;
    skip_whitespace();
    if (at_end()) return std::unexpected(error_here(kEof));
    if (current() == ']') return std::unexpected(error_here("trailing comma"));
  }
  array.item_offset = pos_;
  array.has_items = true;
  return true;
}

ReadResult<void> JsonTextReader::skip_value() { return skip_value(0); }

// Containers recurse, with `depth` counting those already open: 128 nested ones pass and the 129th
// is refused at its bracket. Scalars are consumed by describe_value, whose text is dropped.
ReadResult<void> JsonTextReader::skip_value(int depth) {
  skip_whitespace();
  if (at_end()) return std::unexpected(error_here("EOF while parsing a value"));
  const unsigned char c = current();
  if (c == '{' || c == '[') {
    if (depth >= kMaxSkipDepth) return std::unexpected(error_here("recursion limit exceeded"));
    const bool object = c == '{';
    Container container{false, pos_++};
    while (true) {
      // Names go to scratch_, which nested members and strings overwrite; that works because no
      // name is looked at here.
      auto more = object ? next_member(container, scratch_) : next_element(container);
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) return {};
      if (auto skipped = skip_value(depth + 1); !skipped) return skipped;
    }
  }
  auto described = describe_value();
  if (!described) return std::unexpected(std::move(described.error()));
  return {};
}

ReadResult<void> JsonTextReader::finish() {
  skip_whitespace();
  if (!at_end()) return std::unexpected(error_here("trailing characters"));
  return {};
}

ReadResult<std::string> JsonTextReader::read_text() {
  skip_whitespace();
  if (at_end() || current() != '"') return std::unexpected(wrong_type(kExpectedText));
  std::string text;
  if (auto scanned = scan_string(text); !scanned) {
    return std::unexpected(std::move(scanned.error()));
  }
  return text;
}

ReadResult<std::optional<std::string>> JsonTextReader::read_optional_text() {
  if (next_is_null()) return std::nullopt;
  return read_text();
}

ReadResult<std::vector<std::string>> JsonTextReader::read_text_list() {
  auto array = begin_array(kExpectedList);
  if (!array) return std::unexpected(std::move(array.error()));
  std::vector<std::string> texts;
  while (true) {
    auto more = next_element(*array);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) return texts;
    auto text = read_text();
    if (!text) return std::unexpected(std::move(text.error()));
    texts.push_back(std::move(*text));
  }
}

ReadResult<std::int64_t> JsonTextReader::read_integer(IntegerKind kind) {
  skip_whitespace();
  if (at_end() || (current() != '-' && !is_digit(current()))) {
    return std::unexpected(wrong_type(kind.name));
  }
  // Range and type errors come back without a position, and by then the cursor has passed the
  // number, so its start is kept to point the error at.
  const std::size_t start = pos_;
  auto number = scan_number();
  if (!number) return std::unexpected(std::move(number.error()));
  ReadResult<std::int64_t> integer;
  switch (number->kind) {
    case Number::Kind::unsigned_integer:
      integer = integer_in_range(number->unsigned_value, kind);
      break;
    case Number::Kind::negative_integer:
      integer = integer_in_range(number->negative_value, kind);
      break;
    case Number::Kind::floating:
      integer = std::unexpected(invalid_type(describe_float(number->float_value), kind.name));
      break;
  }
  if (!integer) return std::unexpected(error_at(start, integer.error()));
  return integer;
}

ReadResult<std::optional<std::int64_t>> JsonTextReader::read_optional_integer(
    IntegerKind kind) {
  if (next_is_null()) return std::nullopt;
  return read_integer(kind);
}

// Consumes the word only when all four bytes match. A cut-off `nul` stays put for the strict
// reader to report, and the `x` of `nullx` is left for the next call to meet.
bool JsonTextReader::next_is_null() {
  skip_whitespace();
  if (text_.substr(pos_, 4) != "null") return false;
  pos_ += 4;
  return true;
}

// Expects the cursor on the opening quotation mark and appends the decoded text to `out`, which
// may hold a part of it on failure. Plain ASCII is gathered into runs and copied at once; a run
// stops at a byte that ends the string, starts an escape, is a control byte or needs its UTF-8
// checked.
ReadResult<void> JsonTextReader::scan_string(std::string& out) {
  ++pos_;  // the opening quotation mark
  while (true) {
    const std::size_t run_start = pos_;
    while (!at_end()) {
      const unsigned char c = current();
      if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
      ++pos_;
    }
    out.append(text_.substr(run_start, pos_ - run_start));
    // Has to come before current(), which does not check the bounds.
    if (at_end()) return std::unexpected(error_here("EOF while parsing a string"));
    const unsigned char c = current();
    if (c == '"') {
      ++pos_;
      return {};
    }
    if (c == '\\') {
      if (auto escaped = scan_escape(out); !escaped) return escaped;
      continue;
    }
    if (c < 0x20) {
      return std::unexpected(
          error_here("control character (\\u0000-\\u001F) found while parsing a string"));
    }
    const std::size_t length = utf8_sequence_length(text_, pos_);
    if (length == 0) return std::unexpected(error_here("invalid UTF-8 in string"));
    out.append(text_.substr(pos_, length));
    pos_ += length;
  }
}

ReadResult<void> JsonTextReader::scan_escape(std::string& out) {
  const std::size_t escape_start = pos_;
  ++pos_;  // the backslash
  if (at_end()) return std::unexpected(error_here("EOF while parsing a string"));
  const unsigned char c = current();
  ++pos_;
  switch (c) {
    case '"': out.push_back('"'); return {};
    case '\\': out.push_back('\\'); return {};
    case '/': out.push_back('/'); return {};
    case 'b': out.push_back('\b'); return {};
    case 'f': out.push_back('\f'); return {};
    case 'n': out.push_back('\n'); return {};
    case 'r': out.push_back('\r'); return {};
    case 't': out.push_back('\t'); return {};
    case 'u': break;
    // pos_ has already moved past the letter, so step back to point at it.
    default: return std::unexpected(error_at(pos_ - 1, "invalid escape"));
  }
  auto unit = scan_hex4();
  if (!unit) return std::unexpected(std::move(unit.error()));
  std::uint32_t code_point = *unit;
  // A low half is accepted only directly after a high one, and such a pair is consumed together
  // below, so one met here stands alone.
  if (is_low_surrogate(code_point)) {
    return std::unexpected(error_at(escape_start, "lone surrogate in hex escape"));
  }
  if (is_high_surrogate(code_point)) {
    if (text_.substr(pos_, 2) != "\\u") {
      return std::unexpected(error_at(escape_start, "lone surrogate in hex escape"));
    }
    pos_ += 2;
    auto low = scan_hex4();
    if (!low) return std::unexpected(std::move(low.error()));
    if (!is_low_surrogate(*low)) {
      return std::unexpected(error_at(escape_start, "lone surrogate in hex escape"));
    }
    code_point = 0x10000 + ((code_point - 0xD800) << 10) + (*low - 0xDC00);
  }
  append_utf8(out, code_point);
  return {};
}

ReadResult<std::uint32_t> JsonTextReader::scan_hex4() {
  std::uint32_t unit = 0;
  for (int digit = 0; digit < 4; ++digit) {
    if (at_end()) return std::unexpected(error_here("EOF while parsing a string"));
    const int value = hex_value(current());
    if (value < 0) return std::unexpected(error_here("invalid escape"));
    unit = unit * 16 + static_cast<std::uint32_t>(value);
    ++pos_;
  }
  return unit;
}

// Checks the JSON grammar by hand before from_chars sees the bytes, since from_chars is more
// lenient: it would take 01, or stop quietly in the middle of 1.x. Expects the cursor on a minus
// sign or a digit.
ReadResult<JsonTextReader::Number> JsonTextReader::scan_number() {
  const std::size_t start = pos_;
  const bool negative = current() == '-';
  if (negative) ++pos_;
  const auto skip_digits = [this] {
    while (!at_end() && is_digit(current())) ++pos_;
  };
  if (at_end()) return std::unexpected(error_here("EOF while parsing a value"));
  // A leading zero must stand alone: 0 and 0.5 pass, 01 fails at the 1.
  if (current() == '0') {
    ++pos_;
    if (!at_end() && is_digit(current())) return std::unexpected(error_here("invalid number"));
  } else if (is_digit(current())) {
    skip_digits();
  } else {
    return std::unexpected(error_here("invalid number"));
  }
  bool floating = false;
  if (!at_end() && current() == '.') {
    ++pos_;
    if (at_end() || !is_digit(current())) return std::unexpected(error_here("invalid number"));
    skip_digits();
    floating = true;
  }
  if (!at_end() && (current() == 'e' || current() == 'E')) {
    ++pos_;
    if (!at_end() && (current() == '+' || current() == '-')) ++pos_;
    if (at_end() || !is_digit(current())) return std::unexpected(error_here("invalid number"));
    skip_digits();
    floating = true;
  }

  // The range includes the minus sign, so -9223372036854775808 fits directly. 18446744073709551616
  // is one beyond the unsigned range: from_chars fails, and control falls through to read it as a
  // double.
  const char* first = text_.data() + start;
  const char* last = text_.data() + pos_;
  Number number{};
  if (!floating) {
    // An integer beyond 64 bits is held as a floating-point number, like any JSON reader does.
    if (negative) {
      number.kind = Number::Kind::negative_integer;
      if (std::from_chars(first, last, number.negative_value).ec == std::errc{}) return number;
    } else {
      number.kind = Number::Kind::unsigned_integer;
      if (std::from_chars(first, last, number.unsigned_value).ec == std::errc{}) return number;
    }
  }
  number.kind = Number::Kind::floating;
  // 1e400 passes the grammar but fits no double.
  if (std::from_chars(first, last, number.float_value).ec != std::errc{}) {
    return std::unexpected(error_at(start, "number out of range"));
  }
  return number;
}

ReadResult<void> JsonTextReader::scan_literal(std::string_view word) {
  for (const char expected : word) {
    if (at_end()) return std::unexpected(error_here("EOF while parsing a value"));
    if (text_[pos_] != expected) return std::unexpected(error_here("expected ident"));
    ++pos_;
  }
  return {};
}

// For `{` and `[` the cursor stays on the bracket; a scalar is scanned to its end, so a malformed
// one gives its own syntax error instead of a name.
ReadResult<std::string> JsonTextReader::describe_value() {
  skip_whitespace();
  if (at_end()) return std::unexpected(error_here("EOF while parsing a value"));
  const unsigned char c = current();
  if (c == '{') return std::string(kDescribedObject);
  if (c == '[') return std::string(kDescribedArray);
  if (c == '"') {
    scratch_.clear();
    if (auto scanned = scan_string(scratch_); !scanned) {
      return std::unexpected(std::move(scanned.error()));
    }
    return describe_string(scratch_);
  }
  if (c == '-' || is_digit(c)) {
    auto number = scan_number();
    if (!number) return std::unexpected(std::move(number.error()));
    switch (number->kind) {
      case Number::Kind::unsigned_integer: return describe_unsigned(number->unsigned_value);
      case Number::Kind::negative_integer: return describe_integer(number->negative_value);
      case Number::Kind::floating: break;
    }
    return describe_float(number->float_value);
  }
  const auto literal = [&](std::string_view word,
                           std::string description) -> ReadResult<std::string> {
    if (auto scanned = scan_literal(word); !scanned) {
      return std::unexpected(std::move(scanned.error()));
    }
    return description;
  };
  if (c == 't') return literal("true", describe_boolean(true));
  if (c == 'f') return literal("false", describe_boolean(false));
  if (c == 'n') return literal("null", std::string(kDescribedNull));
  return std::unexpected(error_here("expected value"));
}

// Gives an error text in either case: a syntax error inside the value, or the end of the text,
// wins over the type mismatch. The start is noted first because describe_value moves past scalars.
std::string JsonTextReader::wrong_type(std::string_view expected) {
  skip_whitespace();
  const std::size_t start = pos_;
  auto found = describe_value();
  if (!found) return std::move(found.error());
  return error_at(start, invalid_type(*found, expected));
}

ReadResult<std::uint32_t> read_uint32(JsonTextReader& reader) {
  auto integer = reader.read_integer(kUint32);
  if (!integer) return std::unexpected(std::move(integer.error()));
  // The cast relies on read_integer having held the value to kUint32's range.
  return static_cast<std::uint32_t>(*integer);
}

ReadResult<std::optional<std::int32_t>> read_optional_int32(JsonTextReader& reader) {
  auto integer = reader.read_optional_integer(kInt32);
  if (!integer) return std::unexpected(std::move(integer.error()));
  // transform leaves an empty optional empty, so null stays none.
  return integer->transform([](std::int64_t v) { return static_cast<std::int32_t>(v); });
}

ReadResult<std::optional<std::int64_t>> read_optional_int64(JsonTextReader& reader) {
  return reader.read_optional_integer(kInt64);
}

}  // namespace lumevrin::models
