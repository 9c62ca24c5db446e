/*
 * Walks one stream through reading, seeking, a refused write and a change of block, comparing
 * contents, position and finally the data pointer itself.
 */
#include "startup/external_memory_stream.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(ExternalMemoryStreamTest, ReadsAndSeeksTheCallersBlockAndRefusesWrites) {
  const char block[] = "0123456789";
  const char other[] = "abc";
  // The length is 10, so the terminating null of the array stays outside the stream.
  ExternalMemoryStream stream(block, 10);
  EXPECT_EQ(stream.size(), 10);
  EXPECT_EQ(stream.read(4), QByteArray("0123"));
  ASSERT_TRUE(stream.seek(8));
  EXPECT_EQ(stream.readAll(), QByteArray("89"));
  ASSERT_TRUE(stream.seek(0));
  EXPECT_EQ(stream.write("xy", 2), -1);
  EXPECT_EQ(stream.errorString(), QStringLiteral("Stream is read only!"));
  EXPECT_EQ(QByteArray(block), QByteArray("0123456789"));
  // The refused write did not move the position from 0.
  EXPECT_EQ(stream.read(2), QByteArray("01"));

  stream.SetPointer(other, 3);
  EXPECT_EQ(stream.pos(), 0);
  EXPECT_EQ(stream.readAll(), QByteArray("abc"));
  EXPECT_EQ(stream.data().constData(), other);  // no copy was made
}

}  // namespace
}  // namespace Kestrin
