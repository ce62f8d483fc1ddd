#pragma once

// A record's fields, described once: one table per record, beside its struct. The JSON form,
// the input the page sends, the table row, the statements that write it, the CSV export and the
// export document's import are all derived from that table (the store builds its statement texts
// from the column names; this layer holds them as data only).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/text_limits.hpp"

namespace lumevrin::models {

enum class Presence { optional, required };
inline constexpr Presence kRequired = Presence::required;

// The member types a record may hold. A text list is either a list of links, kept as rows of its
// own table (no column), or a list kept in one column as its compact JSON text.
template <class Owner>
using Member = std::variant<std::string Owner::*, std::optional<std::string> Owner::*,
                            std::vector<std::string> Owner::*, std::optional<std::int32_t> Owner::*,
                            std::optional<std::int64_t> Owner::*>;

// The members every stored record has around its input's: the id first, the times last. A
// record is `struct Person : StoredId, PersonInput, StoredTimes`, so its fields are declared once
// and it still reads, and is initialised, member by member in the order of its JSON form.
struct StoredId {
  std::string id;
  bool operator==(const StoredId&) const = default;
};
struct StoredTimes {
  std::string created_at;
  std::string updated_at;
  bool operator==(const StoredTimes&) const = default;
};

// One member as the JSON readers and writer see it. At most 32 members: the readers mark the
// members seen in one 32-bit mask.
template <class Record>
struct Field {
  std::string_view name;  // the JSON member, compared byte for byte
  Member<Record> member;
  // A required member must be present when read; an absent optional one keeps the value the
  // record starts with (empty text, empty list, none, or the record's own default).
  Presence presence = Presence::optional;
  // The longest text the member takes (each text of a list); longer is refused when read.
  std::size_t max_bytes = kMaxTextBytes;
};

// How the CSV import turns the cell of its file into the stored value.
enum class CsvCellRule {
  required_text,    // trimmed text; an empty cell refuses the record
  optional_text,    // trimmed text, or NULL for an empty cell
  text_or_empty,    // trimmed text, or the empty text
  integer,          // a whole number, or NULL
  action_status,    // "done", "in progress" or "to do"
  project_status,   // "Inactive" or "Active"
  scheduled_date,   // a date, or the import day
  date,             // a date, or NULL
  company_by_name,  // the id of the company of that name (ASCII case ignored), or NULL
};

// The cell of the CSV import's file a field is read from: the file has its own column order.
struct CsvImportCell {
  std::size_t position;
  CsvCellRule rule;
};

// Where a stored value comes from when the store writes a row.
enum class Filled {
  from_input,   // the input's member
  id,           // the record's id, set at creation
  created_now,  // the time of the creation
  updated_now,  // the time of every write
};

// One field of a record: its JSON member, its members in the record and in the input, its column
// and its CSV export cell. Fields are listed in the order of the record's JSON form.
template <class Record, class Input>
struct RecordField {
  using RecordType = Record;
  using InputType = Input;

  std::string_view name;
  Member<Record> member;
  // None where the store fills the value itself (see Filled).
  std::optional<Member<Input>> input;
  // The column of the record's table; empty for a link list, read from its own table.
  std::string_view column;
  Presence presence = Presence::optional;
  std::size_t max_bytes = kMaxTextBytes;
  Filled filled = Filled::from_input;
  // A column added by a later migration stands after the original ones in the table's rows.
  bool added_later = false;
  // The CSV export has a column for the field, headed by its JSON name; a list's texts are
  // joined with `csv_separator`.
  bool in_csv = true;
  std::string_view csv_separator = {};
  // The CSV import's cell for the field, if its file has one.
  std::optional<CsvImportCell> csv_import = std::nullopt;

  constexpr RecordField required() const {
    RecordField field = *this;
    field.presence = Presence::required;
    return field;
  }
  constexpr RecordField at_most(std::size_t bytes) const {
    RecordField field = *this;
    field.max_bytes = bytes;
    return field;
  }
  constexpr RecordField column_added_later() const {
    RecordField field = *this;
    field.added_later = true;
    return field;
  }
  constexpr RecordField not_in_csv() const {
    RecordField field = *this;
    field.in_csv = false;
    return field;
  }
  constexpr RecordField csv_joined_by(std::string_view separator) const {
    RecordField field = *this;
    field.csv_separator = separator;
    return field;
  }
  constexpr RecordField imported_from(std::size_t position, CsvCellRule rule) const {
    RecordField field = *this;
    field.csv_import = CsvImportCell{position, rule};
    return field;
  }

  // A field the page sends: the record's member is the input's own.
  template <class Value>
  static constexpr RecordField of(std::string_view name, Value Input::*member, std::string_view column) {
    return RecordField{name, member, member, column};
  }

  // The three fields every record has, at the same places: the id first, the times last.
  static constexpr RecordField id() {
    return RecordField{"id", &Record::id, std::nullopt, "id", Presence::required, kMaxTextBytes, Filled::id};
  }
  static constexpr RecordField created_at() {
    return RecordField{"createdAt", &Record::created_at, std::nullopt, "created_at", Presence::required,
                       kMaxTextBytes, Filled::created_now};
  }
  static constexpr RecordField updated_at() {
    return RecordField{"updatedAt", &Record::updated_at, std::nullopt, "updated_at", Presence::required,
                       kMaxTextBytes, Filled::updated_now};
  }
};

// The column text of a list kept in one column: its compact JSON array of strings.
std::string text_list_to_column(const std::vector<std::string>& list);
// NULL, or anything but one array of strings (with only whitespace around it), gives the empty
// list: a damaged column must not make the record unreadable.
std::vector<std::string> text_list_from_column(const std::optional<std::string>& column);

}  // namespace lumevrin::models
