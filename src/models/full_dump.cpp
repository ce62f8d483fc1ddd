/*
 * Writes the export document and reads it back in one forward pass over the text. The reader takes
 * the members in any order, matches each name to its index in kMembers and lets that index choose
 * the list or number to fill. Errors travel up unchanged, and a dump is returned only when all
 * five members were read and nothing but the document's end follows.
 */
#include "models/full_dump.hpp"

#include <array>

#include "models/json_text_reader.hpp"
#include "models/read_errors.hpp"

namespace lumevrin::models {

namespace {

template <class Record>
using RecordReader = ReadResult<Record> (*)(JsonTextReader&);

// The first element that fails fails the list; what was read before it is dropped with it.
template <class Record>
ReadResult<void> read_record_list(JsonTextReader& reader, RecordReader<Record> read,
                                                  std::vector<Record>& records) {
  auto array = reader.begin_array(kExpectedList);
  if (!array) return std::unexpected(std::move(array.error()));
  // Collected apart from the target, so `records` is replaced only once the whole array has been
  // read.
  std::vector<Record> read_so_far;
  while (true) {
    auto more = reader.next_element(*array);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) break;
    auto record = read(reader);
    if (!record) return std::unexpected(std::move(record.error()));
    read_so_far.push_back(std::move(*record));
  }
  records = std::move(read_so_far);
  return {};
}

// Declaration order, which is also the order the required members are checked in.
constexpr std::array<std::string_view, 5> kMembers = {"persons", "companies", "actions", "projects",
                                                      "version"};

ReadResult<void> read_member(JsonTextReader& reader, std::size_t index,
                                             FullDump& dump) {
  // The cases are positions in kMembers: reordering the names without the cases would read one
  // record type as another. Index 4, the version, leaves the switch and is read below.
  switch (index) {
    case 0: return read_record_list<Person>(reader, &read_person, dump.persons);
    case 1: return read_record_list<Company>(reader, &read_company, dump.companies);
    case 2: return read_record_list<Action>(reader, &read_action, dump.actions);
    case 3: return read_record_list<Project>(reader, &read_project, dump.projects);
    default: break;
  }
  auto version = read_uint32(reader);
  if (!version) return std::unexpected(std::move(version.error()));
  dump.version = *version;
  return {};
}

ReadResult<FullDump> read_full_dump(JsonTextReader& reader) {
  // The array form is refused like any other non-object: the program never writes it.
  auto object = reader.begin_object("struct FullDump");
  if (!object) return std::unexpected(std::move(object.error()));
  FullDump dump;
  // One mark for each name in kMembers, used both to refuse a repeat and to find what is missing
  // at the end.
  std::array<bool, kMembers.size()> seen{};
  std::string name;
  while (true) {
    auto more = reader.next_member(*object, name);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) break;
    std::size_t index = 0;
    while (index < kMembers.size() && kMembers[index] != name) ++index;
    // An unknown name is no error, but its value must still be consumed, or the next call would
    // start on that value instead of a member.
    if (index == kMembers.size()) {
      if (auto skipped = reader.skip_value(); !skipped) return std::unexpected(skipped.error());
      continue;
    }
    // Checked before the value is read; otherwise a second "persons" would silently replace the
    // first list.
    if (seen[index]) {
      return std::unexpected(reader.error_at(object->item_offset, duplicate_field(name)));
    }
    seen[index] = true;
    if (auto read = read_member(reader, index, dump); !read) {
      return std::unexpected(std::move(read.error()));
    }
  }
  // Runs after the closing brace, since members may come in any order. The first gap in kMembers
  // order is reported: a document with only "persons" and "actions" fails on "companies". An empty
  // list must be present as `[]`.
  for (std::size_t index = 0; index < kMembers.size(); ++index) {
    if (!seen[index]) {
      return std::unexpected(reader.error_at(object->item_offset, missing_field(kMembers[index])));
    }
  }
  return dump;
}

}  // namespace

// Writes all five members even when the lists are empty, because the reader requires each of them.
void write_json(JsonWriter& writer, const FullDump& dump) {
  writer.begin_object();
  writer.key("persons");
  write_json(writer, dump.persons);
  writer.key("companies");
  write_json(writer, dump.companies);
  writer.key("actions");
  write_json(writer, dump.actions);
  writer.key("projects");
  write_json(writer, dump.projects);
  writer.key("version").unsigned_integer(dump.version);
  writer.end_object();
}

std::string full_dump_to_json(const FullDump& dump) {
  // Pretty layout adds whitespace between tokens, unlike the compact default used for list
  // columns.
  JsonWriter writer(JsonLayout::pretty);
  write_json(writer, dump);
  return writer.take();
}

ReadResult<FullDump> json_parse_full_dump(std::string_view text) {
  JsonTextReader reader(text);
  auto dump = read_full_dump(reader);
  if (!dump) return dump;
  // The object's end is not the text's end: a complete dump followed by more content, such as a
  // second object, is refused here.
  if (auto end = reader.finish(); !end) return std::unexpected(std::move(end.error()));
  return dump;
}

}  // namespace lumevrin::models
