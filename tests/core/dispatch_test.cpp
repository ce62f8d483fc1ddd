/*
 * Follows a command from its name and JSON arguments to its reply. Some tests go through the whole
 * program, others call the handler of a probe command directly to try the argument readers, and
 * one gives a Dispatcher a small table of its own. An error reply is itself JSON text holding a
 * string, so the tests that see it raw parse it before comparing. A handler called directly lets
 * an exception through, while the dispatcher turns it into an error reply.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "core/dispatch/arguments.hpp"
#include "core/dispatch/command.hpp"
#include "core/dispatch/dispatcher.hpp"
#include "support/poison.hpp"
#include "support/test_app.hpp"

namespace lumevrin {
namespace {

using testing::TestApp;

TEST(Dispatch, UnknownNamesAreLeftToTheBridge) {
  TestApp app;
  app.open();
  // The last three differ from a real command by a capital, a trailing space and a missing letter,
  // so the lookup has to be exact.
  for (const char* name : {"nope", "Get_db_path", "get_db_path ", "get_db_pat"}) {
    Reply reply = app.call(name);
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(nlohmann::json::parse(reply.error()), std::string("Command ") + name + " not found");
  }
}

TEST(Dispatch, MissingStateNamesTheKeyAndCommand) {
  TestApp app;  // setup never ran
  EXPECT_EQ(app.fails("get_db_path"), "state not managed for field `state` on command `get_db_path`");
}

TEST(Dispatch, ExtraMembersAndInjectedNamesAreIgnored) {
  TestApp app;
  app.open();
  const auto expected = app.ok("get_db_path");
  EXPECT_EQ(app.ok("get_db_path", {{"unused", 1}}), expected);
  // The command's own field is called `state`, as the message in the test above shows. A page that
  // sends an argument of that name must not replace the injected state.
  EXPECT_EQ(app.ok("get_db_path", {{"state", "forged"}}), expected);
}

// The readers on their own, through a probe command that echoes what it read.
struct ReaderCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* arguments;
  const char* answer;  // JSON of the reply, or the error text when `fails`
  bool fails;
};

class ArgumentReaders : public ::testing::TestWithParam<ReaderCase> {};

// Calls the handler without a dispatcher, so no lookup takes place and no responder is needed. The
// invocation is a local, which is enough because a sync probe has finished when the handler
// returns.
Reply run_probe(const CommandEntry& probe, std::string_view arguments, TestApp& app) {
  Invocation invocation;
  invocation.name = std::string(probe.name);
  invocation.arguments = nlohmann::json::parse(arguments);
  invocation.app = &app;
  return probe.handler(CallContext{probe.name, invocation});
}

TEST_P(ArgumentReaders, ReadOrRefuse) {
  const ReaderCase& c = GetParam();
  // Left unopened, since the probe asks for no state.
  TestApp app;
  enum class Entity { Persons, Companies, Actions, Projects };
  // The readers listed after the body fill its parameters by position. They are read in that order
  // and the first fault is the answer: with {} every required argument is missing, yet the message
  // names `id`.
  const auto probe = sync_command(
      "probe",
      [](const std::string& id, const std::optional<int64_t>& days, const std::vector<std::string>& tags, bool replace,
         const std::optional<std::string>& path, Entity entity) -> Result<JsonText> {
        // Absent and null optionals both echo as null. The entity is shown by its enumerator's
        // number, from 0 for persons to 3 for projects, so the answer tells which variant was
        // chosen.
        nlohmann::json echo = {{"id", id},
                               {"days", days ? nlohmann::json(*days) : nlohmann::json()},
                               {"tagIds", tags},
                               {"replace", replace},
                               {"path", path ? nlohmann::json(*path) : nlohmann::json()},
                               {"entity", static_cast<int>(entity)}};
        return JsonText{echo.dump()};
      },
      TextArg{"id"}, OptionalIntArg{"days"}, TextListArg{"tagIds"}, BoolArg{"replace"}, OptionalTextArg{"path"},
      VariantArg<Entity, 4>{"entity",
                            {{{"persons", Entity::Persons},
                              {"companies", Entity::Companies},
                              {"actions", Entity::Actions},
                              {"projects", Entity::Projects}}}});
  Reply reply = run_probe(probe, c.arguments, app);
  if (c.fails) {
    ASSERT_FALSE(reply.has_value()) << *reply;
    EXPECT_EQ(nlohmann::json::parse(reply.error()).get<std::string>(), c.answer);
  } else {
    ASSERT_TRUE(reply.has_value()) << reply.error();
    // Both sides are parsed first, so the order of members and the spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(*reply), nlohmann::json::parse(c.answer));
  }
}

// The required arguments after `id`, all valid and without braces, for a case to join with its own
// members. For example, R"({"id":"x",)" BASE "}" becomes
// {"id":"x","tagIds":[],"replace":false,"entity":"persons"}.
#define BASE R"("tagIds":[],"replace":false,"entity":"persons")"
// A failing case gives valid arguments only up to the one it tests, since reading stops there. 1e2
// is refused although it is a whole number, because its notation makes it a floating point value.
// 9223372036854775808 is one more than an int64_t can hold, so its type is accepted and its value
// refused. An array in place of the object counts as lacking the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentReaders,
    ::testing::Values(
        ReaderCase{"all_read", R"({"id":"","days":84,"tagIds":["a","b"],"replace":true,"path":"p","entity":"projects"})",
                   R"({"id":"","days":84,"tagIds":["a","b"],"replace":true,"path":"p","entity":3})", false},
        ReaderCase{"absent_optionals", R"({"id":"x",)" BASE "}",
                   R"({"id":"x","days":null,"tagIds":[],"replace":false,"path":null,"entity":0})", false},
        ReaderCase{"null_optionals", R"({"id":"x","days":null,"path":null,)" BASE "}",
                   R"({"id":"x","days":null,"tagIds":[],"replace":false,"path":null,"entity":0})", false},
        ReaderCase{"negative_days", R"({"id":"x","days":-3,)" BASE "}",
                   R"({"id":"x","days":-3,"tagIds":[],"replace":false,"path":null,"entity":0})", false},
        ReaderCase{"missing_id", R"({})",
                   "invalid args `id` for command `probe`: command probe missing required key id", true},
        ReaderCase{"not_an_object", R"([1])",
                   "invalid args `id` for command `probe`: command probe missing required key id", true},
        ReaderCase{"numeric_id", R"({"id":5})",
                   "invalid args `id` for command `probe`: invalid type: integer `5`, expected a string", true},
        ReaderCase{"null_id", R"({"id":null})",
                   "invalid args `id` for command `probe`: invalid type: null, expected a string", true},
        ReaderCase{"days_fraction", R"({"id":"x","days":84.5})",
                   "invalid args `days` for command `probe`: invalid type: floating point `84.5`, expected i64", true},
        ReaderCase{"days_exponent", R"({"id":"x","days":1e2})",
                   "invalid args `days` for command `probe`: invalid type: floating point `100.0`, expected i64", true},
        ReaderCase{"days_string", R"({"id":"x","days":"84"})",
                   "invalid args `days` for command `probe`: invalid type: string \"84\", expected i64", true},
        ReaderCase{"days_too_large", R"({"id":"x","days":9223372036854775808})",
                   "invalid args `days` for command `probe`: invalid value: integer `9223372036854775808`, expected i64",
                   true},
        ReaderCase{"tag_not_string", R"({"id":"x","tagIds":["a",1]})",
                   "invalid args `tagIds` for command `probe`: invalid type: integer `1`, expected a string", true},
        ReaderCase{"tags_null", R"({"id":"x","tagIds":null})",
                   "invalid args `tagIds` for command `probe`: invalid type: null, expected a sequence", true},
        ReaderCase{"replace_string", R"({"id":"x","tagIds":[],"replace":"true"})",
                   "invalid args `replace` for command `probe`: invalid type: string \"true\", expected a boolean",
                   true},
        ReaderCase{"path_number", R"({"id":"x","tagIds":[],"replace":true,"path":1})",
                   "invalid args `path` for command `probe`: invalid type: integer `1`, expected a string", true},
        ReaderCase{"entity_case", R"({"id":"x","tagIds":[],"replace":true,"entity":"Persons"})",
                   "invalid args `entity` for command `probe`: unknown variant `Persons`, expected one of "
                   "`persons`, `companies`, `actions`, `projects`",
                   true},
        ReaderCase{"entity_null", R"({"id":"x","tagIds":[],"replace":true,"entity":null})",
                   "invalid args `entity` for command `probe`: invalid type: null, expected string or map", true}),
    [](const auto& info) { return std::string(info.param.name); });
#undef BASE

// The dispatcher's lookup over a probe table of its own: which names it answers, how, and that
// it leaves the others to the bridge untouched.
TEST(Dispatch, AnswersTheNamesOfItsTableOnly) {
  // Starts as the id of no thread. The async handler writes it on its own thread, and it is read
  // here only after join_all, so the two accesses cannot overlap.
  std::thread::id async_thread;
  // The name "twice" is entered two times to fix which entry wins: the first. The table holds none
  // of the program's commands, so a real name such as get_db_path must be unknown to it.
  CommandTable table({
      {"sync", CommandMode::Sync, [](const CallContext&) -> Reply { return "\"sync\""; }},
      {"async", CommandMode::Async,
       [&async_thread](const CallContext&) -> Reply {
         async_thread = std::this_thread::get_id();
         return "\"async\"";
       }},
      {"twice", CommandMode::Sync, [](const CallContext&) -> Reply { return "\"first\""; }},
      {"twice", CommandMode::Sync, [](const CallContext&) -> Reply { return "\"second\""; }},
      {"explode", CommandMode::Sync, [](const CallContext&) -> Reply { throw std::runtime_error("boom"); }},
  });
  // Declared before the dispatcher that is given it, and therefore destroyed after it.
  TaskRunner tasks;
  Dispatcher dispatcher(table, tasks);
  struct Case {
    const char* name;
    bool found;
    std::optional<Reply> reply;  // none: the responder is never called
  };
  const Case cases[] = {
      {"sync", true, Reply("\"sync\"")},
      {"async", true, Reply("\"async\"")},
      {"twice", true, Reply("\"first\"")},
      {"explode", true, Reply(std::unexpected("\"command explode failed: boom\""))},
      {"Sync", false, std::nullopt},
      {"syn", false, std::nullopt},
      {"sync ", false, std::nullopt},
      {"", false, std::nullopt},
      {"get_db_path", false, std::nullopt},  // one of the program's commands, not of this table
  };
  for (const auto& c : cases) {
    // Shared with the responder, which may run on another thread after invoke has returned. The
    // outer optional stays empty if no reply is given, which differs from a reply that holds an
    // error.
    auto answer = std::make_shared<std::optional<Reply>>();
    Invocation invocation;
    invocation.name = c.name;
    invocation.respond = [answer](Reply reply) { *answer = std::move(reply); };
    // The result says whether the name was found, not whether the command succeeded: "explode"
    // gives true and an error reply.
    EXPECT_EQ(dispatcher.invoke(std::move(invocation)), c.found) << c.name;
    // An async reply may still be on its way when invoke returns, so the answer must not be read
    // before this.
    tasks.join_all();
    EXPECT_EQ(*answer, c.reply) << c.name;
  }
  // The first check shows that the async handler ran at all, the second that it did not run on the
  // calling thread.
  EXPECT_NE(async_thread, std::thread::id());
  EXPECT_NE(async_thread, std::this_thread::get_id());
}

TEST(Dispatch, AnExceptionInABodyIsAnsweredAndPoisonsTheLock) {
  TestApp app;
  AppState& state = app.open();
  const auto probe = sync_command(
      "explode",
      [](AppState& s) -> Result<JsonText> {
        // The guard is still held when the exception is thrown, so it is released while the stack
        // unwinds. That is what marks the lock as poisoned.
        auto db = s.db.lock();
        throw std::runtime_error("boom");
      },
      StateArg{"state"});
  Invocation invocation{"explode", nlohmann::json::object(), nullptr, &app};
  Reply reply;
  // No dispatcher stands between, so the exception arrives here. FAIL covers a handler that
  // returns normally, which would make the checks below pointless.
  try {
    reply = probe.handler(CallContext{probe.name, invocation});
    FAIL() << "the probe should throw";
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(testing::is_poisoned(state.db));
  // The poison stays after the failed command: a later one that needs the database answers with an
  // error instead of working on what was left half done.
  EXPECT_EQ(app.fails("set_custom_db_path", {{"path", (app.root() / "moved.db").string()}}), "db lock poisoned");
}

}  // namespace
}  // namespace lumevrin
