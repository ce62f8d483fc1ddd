#include "window/ipc_request.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/transport_names.hpp"

namespace lumevrin::window {
namespace {

TEST(IpcRequest, RecognisesTopLevelPagesOfTheAppsOrigin) {
  for (auto page : {"lumevrin://localhost", "lumevrin://localhost/", "lumevrin://localhost/people/x",
                    "lumevrin://localhost?x", "lumevrin://localhost#y"}) {
    EXPECT_TRUE(is_app_page(page)) << page;
  }
  for (auto page : {"lumevrin://localhost.evil/", "lumevrin://localhost:8080/", "lumevrin://localhostx",
                    "https://example.com/", "about:blank", ""}) {
    EXPECT_FALSE(is_app_page(page)) << page;
  }
}

TEST(IpcRequest, ReadsTheCommandAndItsArguments) {
  auto call = parse_ipc_message(R"({"command":"plugin:app|version","args":{"a":[1,"é"]}})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->command, "plugin:app|version");
  EXPECT_EQ(call->arguments, nlohmann::json::parse(R"({"a":[1,"é"]})"));

  auto bare = parse_ipc_message(R"({"command":"list_persons"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->arguments, nlohmann::json::object());
  EXPECT_EQ(bare->delivery, std::nullopt);
  EXPECT_EQ(parse_ipc_message(R"({"command":"list_persons","delivery":17})")->delivery, 17u);
  // Whatever the page sends as arguments reaches the dispatch, which names what is wrong.
  EXPECT_EQ(parse_ipc_message(R"({"command":"x","args":5})")->arguments, 5);
}

TEST(IpcRequest, RefusesMessagesThatNameNoCommand) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "IPC messages must be JSON objects"},
      {"{", "IPC messages must be JSON objects"},
      {"[\"list_persons\"]", "IPC messages must be JSON objects"},
      {"\"list_persons\"", "IPC messages must be JSON objects"},
      {"{}", "missing command name"},
      {R"({"command":""})", "missing command name"},
      {R"({"command":5})", "missing command name"},
      {R"({"command":"x","delivery":0})", "delivery must be an integer from 1 to 999999999999999"},
      {R"({"command":"x","delivery":-3})", "delivery must be an integer from 1 to 999999999999999"},
      {R"({"command":"x","delivery":1.5})", "delivery must be an integer from 1 to 999999999999999"},
      {R"({"command":"x","delivery":"1"})", "delivery must be an integer from 1 to 999999999999999"},
      {R"({"command":"x","delivery":1000000000000000})", "delivery must be an integer from 1 to 999999999999999"},
  };
  for (const auto& [text, error] : cases) {
    auto call = parse_ipc_message(text);
    ASSERT_FALSE(call) << text;
    EXPECT_EQ(call.error(), error) << text;
  }
}

TEST(IpcRequest, WritesEveryCharacterBeyondAsciiAsAnEscape) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"a":"plain"})", R"({"a":"plain"})"},
      {"\"Ren\xC3\xA9\"", R"("Ren\u00e9")"},            // two bytes
      {"\"\xE2\x82\xAC 5\"", R"("\u20ac 5")"},          // three bytes
      {"\"\xF0\x9F\x98\x80\"", R"("\ud83d\ude00")"},    // beyond the first plane: a surrogate pair
      {"\"\xE2\x80\xA8\"", R"("\u2028")"},              // a line separator stays a character
      {"\"a\xC3\"", "\"a\\ufffd\""},                    // cut at the end
      {"\"\xC3(\"", "\"\\ufffd(\""},                    // cut before an ASCII byte, which is kept
      {"\"\xC0\xAF\"", "\"\\ufffd\\ufffd\""},          // overlong: no byte starts a character
      {"\"\xED\xA0\x80\"", "\"\\ufffd\\ufffd\\ufffd\""},  // an encoded surrogate, likewise
      {"\"\xFF\"", "\"\\ufffd\""},
  };
  for (const auto& [utf8, ascii] : cases) EXPECT_EQ(json_as_ascii(utf8), ascii) << utf8;

  // The page reads back exactly what was meant.
  const std::string text = "{\"name\":\"Zo\xC3\xAB \xF0\x9F\x98\x80 \\\"q\\\"\",\"n\":[1,2.5,null]}";
  EXPECT_EQ(nlohmann::json::parse(json_as_ascii(text)), nlohmann::json::parse(text));
}

// A text of `size` bytes or more: an array of `item` repeated.
std::string large_array(const std::string& item, std::size_t size = kScriptReplyMinBytes) {
  std::string text = "[" + item;
  while (text.size() < size) text += "," + item;
  return text + "]";
}

TEST(IpcRequest, LargeRepliesBecomeScriptsAroundCheckedValues) {
  // A piece of a list goes in one script, its rows written as ASCII.
  const std::string rows = "[{\"name\":\"Zo\xC3\xAB\",\"note\":\"a,b]\\\"},{\\\\ __proto__\",\"n\":[1,2.5,null,{}]},7]";
  EXPECT_EQ(piece_script(42, rows), "__LUMEVRIN_IPC__.part([42," + json_as_ascii(rows) + "])");
  EXPECT_EQ(piece_script(42, "[]"), "__LUMEVRIN_IPC__.part([42,[]])");
  EXPECT_EQ(reply_marker(42, 3), "#42:3");
  // A whole result of kScriptReplyMinBytes or more goes in one script; a smaller one as text.
  const std::string object = R"({"list":)" + large_array(R"({"name":"Zo\u00eb"})") + "}";
  EXPECT_EQ(value_script(1, object), "__LUMEVRIN_IPC__.deliver([1," + object + "])");
  EXPECT_EQ(value_script(1, R"([{"a":1}])"), std::nullopt);
  // A piece is an array; its rows are what the page appends.
  EXPECT_EQ(piece_script(1, object), std::nullopt);

  // Nothing that is not one complete JSON value, or that a script would read otherwise than JSON
  // does, is ever composed into a script.
  const std::string long_rows = large_array(R"({"a":12})");
  const std::pair<std::string, const char*> refused[] = {
      {large_array(R"({"__proto__":{"admin":true}})"), "__proto__ key"},
      {large_array(R"({"a":[{"b":{"__proto__":1}}]})"), "a nested __proto__ key"},
      {large_array(R"({"__\u0070roto__":1})"), "the key spelled with an escape"},
      {large_array("1") + R"(\u00)", "a cut escape"},
      {large_array("1") + ",2]", "two values"},
      {long_rows.substr(0, long_rows.rfind(':') + 2) + "]", "a row cut short"},
      {large_array(R"({"a":1})") + "]);alert(1);([", "script after the value"},
      {large_array(R"("a")").replace(1, 3, "'a'"), "not JSON"},
      {long_rows.substr(0, long_rows.size() - 1), "no closing bracket"},
      {"", "nothing"},
  };
  for (const auto& [text, why] : refused) {
    EXPECT_EQ(value_script(1, text), std::nullopt) << why;
    EXPECT_EQ(value_scripts(1, text), std::nullopt) << why;
    EXPECT_EQ(piece_script(1, text), std::nullopt) << why;
  }
}

// The object the page puts together from the scripts of value_scripts, as its bridge does: the
// rows of each member's pieces, then the rows the object holds.
nlohmann::json put_together(const std::vector<std::string>& scripts, std::uint64_t id) {
  const auto argument = [](std::string_view script, std::string_view call) {
    const std::string head = "__LUMEVRIN_IPC__." + std::string(call) + "([";
    EXPECT_TRUE(script.starts_with(head) && script.ends_with("])")) << script.substr(0, 60);
    return nlohmann::json::parse("[" + std::string(script.substr(head.size(), script.size() - head.size() - 2)) + "]");
  };
  std::map<std::string, nlohmann::json> lists;
  for (std::size_t i = 0; i + 1 < scripts.size(); ++i) {
    const auto piece = argument(scripts[i], "part");
    EXPECT_EQ(piece.size(), 3u);
    EXPECT_EQ(piece[0], id);
    EXPECT_GE(scripts[i].size(), transport::kPieceBytes);
    auto& rows = lists[piece[2].get<std::string>()];
    for (const auto& row : piece[1]) rows.push_back(row);
  }
  const auto last = argument(scripts.back(), "deliver");
  EXPECT_EQ(last[0], id);
  nlohmann::json object = last[1];
  for (auto& [member, rows] : lists) {
    for (const auto& row : object[member]) rows.push_back(row);
    object[member] = rows;
  }
  return object;
}

TEST(IpcRequest, AnObjectsLongListsGoInPiecesAheadOfTheObject) {
  const std::size_t long_list = 3 * transport::kPieceBytes;
  const std::string object = R"({"count":3,"overdue":)" +
                             large_array(R"({"id":"a","title":"Zo\u00eb [1], {2}","n":[1,{"m":[]}]})", long_list) +
                             R"(,"soon":[{"id":"b"}],"none":[],"later":)" +
                             large_array(R"({"t":"x\"],"})", long_list) + R"(,"name":"[,"})";
  auto scripts = value_scripts(7, object);
  ASSERT_TRUE(scripts);
  // Each long list in pieces of about kPieceBytes, the object last, holding the rest.
  EXPECT_GE(scripts->size(), 1u + 2 * 2);
  EXPECT_LE(scripts->size(), 1u + 2 * 4);
  EXPECT_TRUE(scripts->back().size() < 2 * transport::kPieceBytes + 200);
  EXPECT_EQ(put_together(*scripts, 7), nlohmann::json::parse(object));

  // An object with no long list, or any other value, goes whole, as value_script makes it.
  for (const std::string& whole :
       {R"({"list":)" + large_array(R"({"name":"Zo\u00eb"})") + "}", large_array(R"({"a":1})", long_list)}) {
    EXPECT_EQ(value_scripts(1, whole), std::vector<std::string>{*value_script(1, whole)});
  }
  EXPECT_EQ(value_scripts(1, R"({"a":[1]})"), std::nullopt);
  // A long list under a name a script would read otherwise is never cut out of its object.
  const std::string proto = R"({"__proto__":)" + large_array("1", long_list) + "}";
  EXPECT_EQ(value_scripts(1, proto), std::nullopt);
}

TEST(IpcRequest, ParsesChannelReferences) {
  EXPECT_EQ(channel_id_from_reference("__CHANNEL__:7"), 7ul);
  for (auto reference : {"__CHANNEL__:", "__CHANNEL__:x", "__CHANNEL__:7x", "__CHANNEL__:-1", "7", ""}) {
    EXPECT_FALSE(channel_id_from_reference(reference)) << reference;
  }
}

}  // namespace
}  // namespace lumevrin::window
