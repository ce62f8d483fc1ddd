#include "window/ipc_request.hpp"

#include <gtest/gtest.h>

namespace lumevrin::window {
namespace {

TEST(IpcRequest, AdmitsOnlyTheAppsOwnOrigin) {
  EXPECT_TRUE(is_app_origin("lumevrin://localhost"));
  for (auto origin : {"", "null", "lumevrin://localhost/", "lumevrin://localhost:1", "LUMEVRIN://localhost",
                      "http://localhost", "https://lumevrin.localhost", "lumevrin://localhost.evil"}) {
    EXPECT_FALSE(is_app_origin(origin)) << origin;
  }
}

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

TEST(IpcRequest, ReadsOnlyStringBodies) {
  for (auto type : {"application/json", "application/json; charset=UTF-8", "text/plain;charset=UTF-8",
                    "Application/JSON", " text/plain "}) {
    EXPECT_TRUE(is_string_body(type)) << type;
  }
  // A Blob without a type sends no content type; FormData sends multipart.
  for (auto type : {"", "multipart/form-data; boundary=x", "application/octet-stream",
                    "application/x-www-form-urlencoded", "application/jsonx", "text/html"}) {
    EXPECT_FALSE(is_string_body(type)) << type;
  }
}

TEST(IpcRequest, TakesTheCommandFromThePath) {
  EXPECT_EQ(command_from_path("/list_persons"), "list_persons");
  EXPECT_EQ(command_from_path("/plugin%3Aapp%7Cversion"), "plugin:app|version");
  EXPECT_EQ(command_from_path("/plugin:dialog|open"), "plugin:dialog|open");
  EXPECT_FALSE(command_from_path("/"));
  EXPECT_FALSE(command_from_path(""));
}

TEST(IpcRequest, ParsesChannelReferences) {
  EXPECT_EQ(channel_id_from_reference("__CHANNEL__:7"), 7ul);
  for (auto reference : {"__CHANNEL__:", "__CHANNEL__:x", "__CHANNEL__:7x", "__CHANNEL__:-1", "7", ""}) {
    EXPECT_FALSE(channel_id_from_reference(reference)) << reference;
  }
}

}  // namespace
}  // namespace lumevrin::window
