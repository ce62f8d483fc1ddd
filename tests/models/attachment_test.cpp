/*
 * Checks that an attachment is written as JSON text with its members in a fixed order and null for
 * a missing MIME type or size.
 */
#include "models/attachment.hpp"

#include <gtest/gtest.h>

namespace lumevrin::models {
namespace {

TEST(AttachmentTest, WritesNullForNoMimeTypeAndNoSize) {
  EXPECT_EQ(to_json(Attachment{"f1", "person", "p1", "cv.pdf", "/data/attachments/f1.pdf",
                               std::nullopt, std::nullopt, "t1"}),
            R"({"id":"f1","entityType":"person","entityId":"p1","fileName":"cv.pdf",)"
            R"("storedPath":"/data/attachments/f1.pdf","mimeType":null,"sizeBytes":null,)"
            R"("createdAt":"t1"})");
}

TEST(AttachmentTest, WritesMimeTypeAndSize) {
  // The size is past 32 bits, so a narrower type would show. The path has single backslashes in
  // memory and doubled ones in the expected JSON.
  EXPECT_EQ(to_json(Attachment{"f1", "action", "a1", "photo.png", "C:\\store\\f1.png",
                               "image/png", 5'000'000'000, "t1"}),
            R"({"id":"f1","entityType":"action","entityId":"a1","fileName":"photo.png",)"
            R"("storedPath":"C:\\store\\f1.png","mimeType":"image/png","sizeBytes":5000000000,)"
            R"("createdAt":"t1"})");
}

}  // namespace
}  // namespace lumevrin::models
