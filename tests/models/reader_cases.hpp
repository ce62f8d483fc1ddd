#pragma once

#include <gtest/gtest.h>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/json_text_reader.hpp"

namespace lumevrin::models::testing {

// One JSON value and what a record reader must make of it.
template <class Record>
struct ReaderCase {
  std::string_view label;
  std::string json;
  std::expected<Record, std::string> read;
};

// The record a case expects: a starting record with a few members changed.
template <class Record, class Change>
Record changed(Record record, Change change) {
  change(record);
  return record;
}

template <class Record>
std::expected<Record, std::string> refused(std::string message) {
  return std::unexpected(std::move(message));
}

template <class Record, class Result>
void expect_case(const ReaderCase<Record>& c, const Result& result) {
  if (c.read) {
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_TRUE(*result == *c.read) << "read a record other than the expected one";
  } else {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.read.error());
  }
}

// Reads each case's value from the argument tree, as a command's `input`.
template <class Record, class Reader>
void expect_tree_reads(Reader read, const std::vector<ReaderCase<Record>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    expect_case(c, read(nlohmann::json::parse(c.json)));
  }
}

// Reads each case's value from text, as a record of the export document.
template <class Record, class Reader>
void expect_text_reads(Reader read, const std::vector<ReaderCase<Record>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    JsonTextReader reader(c.json);
    expect_case(c, read(reader));
  }
}

}  // namespace lumevrin::models::testing
