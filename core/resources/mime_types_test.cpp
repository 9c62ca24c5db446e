#include "resources/mime_types.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/mime_types.h"
#include "api/object_deleter.h"
#include "base/string_impl.h"
#include "base/test_support_commands.h"

namespace KestrinCore {
namespace {

struct Picture {
  const char* file;
  // The ImageMagick format and options that make it.
  const char* format;
  const char* options;
  const char* expected;
};

const Picture kPictures[] = {
    {"red.png", "PNG", "", "image/png"},
    {"red.jpg", "JPEG", "", "image/jpeg"},
    {"red87.gif", "GIF87", "", "image/gif"},
    {"red89.gif", "GIF", "", "image/gif"},
    {"red.bmp", "BMP", "", "image/bmp"},
    {"red-le.tif", "TIFF", "-define tiff:endian=lsb", "image/tiff"},
    {"red-be.tif", "TIFF", "-define tiff:endian=msb", "image/tiff"},
    {"red.ico", "ICO", "", "image/x-icon"},
    {"red.webp", "WEBP", "", "image/webp"},
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pictures are made once for the test program, in its own working folder. Its tests run
// as processes side by side, so each picture appears under its name only when complete.
const std::filesystem::path& PictureFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path = std::filesystem::current_path() / "pictures";
    std::filesystem::create_directories(path);
    for (const Picture& picture : kPictures) {
      const std::filesystem::path target = path / picture.file;
      if (std::filesystem::exists(target)) continue;
      const std::string partial = target.string() + "." + std::to_string(getpid());
      const std::string command = std::string("convert -size 8x8 xc:red ") + picture.options +
                                  " '" + picture.format + ":" + partial + "'";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      std::filesystem::rename(partial, target);
    }
    return path;
  }();
  return folder;
}

// What file(1) says of the picture.
std::string FileMimeType(const std::filesystem::path& path) {
  return Testing::RunCommand("file --brief --mime-type '" + path.string() + "'");
}

std::string Sniff(const std::string& bytes) {
  return MimeTypeForData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(MimeTypesTest, SniffsRealPicturesAsFileDoes) {
  for (const Picture& picture : kPictures) {
    const std::filesystem::path path = PictureFolder() / picture.file;
    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), kMinimumSniffedSize) << picture.file;
    EXPECT_EQ(Sniff(bytes), picture.expected) << picture.file;
    // file(1) names icons by their registered type.
    const std::string byFile = FileMimeType(path);
    EXPECT_EQ(byFile == "image/vnd.microsoft.icon" ? "image/x-icon" : byFile, picture.expected)
        << picture.file;
  }
}

TEST(MimeTypesTest, NeedsSixteenBytesAndWholeSignatures) {
  const std::string png = ReadFile(PictureFolder() / "red.png");
  const std::string padding(16, 'x');
  struct Case {
    std::string bytes;
    const char* expected;
  };
  const Case cases[] = {
      {png.substr(0, 15), ""},
      {png.substr(0, 16), "image/png"},
      {std::string("\x00\x00\x01\x00", 4) + padding, "image/x-icon"},
      {std::string("\x00\x00\x02\x00", 4) + padding, "image/x-icon"},
      {std::string("\x00\x01\x01\x00", 4) + padding, ""},
      {std::string("\x00\x00\x03\x00", 4) + padding, ""},
      {std::string("MM\x00\x2B", 4) + padding, ""},
      {std::string("II\x2A\x01", 4) + padding, ""},
      {"GIF88a" + padding, ""},
      {std::string("RIFF\x10\x00\x00\x00WAVE", 12) + padding, ""},
      {"\xFF\xD8\xFE" + padding, ""},
      {padding, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sniff(c.bytes), c.expected) << c.bytes.size();
  }
  EXPECT_EQ(MimeTypeForData(nullptr, 100), "");
}

TEST(MimeTypesTest, ExtensionsByExactType) {
  struct Case {
    const char* type;
    const char* extension;
  };
  const Case cases[] = {
      {"image/jpeg", "jpg"},
      {"image/pjp", "jpg"},
      {"image/jfif", "jpg"},
      {"image/svg xml", "svg"},
      {"image/svg+xml", "svg"},
      {"image/x-icon", "ico"},
      {"image/tiff", "tif"},
      {"image/webp", "webp"},
      {"application/vnd.evernote.ink", "ink"},
      {"IMAGE/PNG", ""},
      {"image/png ", ""},
      {"text/plain", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    DestroyingPtr<String> extension(::FileExtensionForMimeType(StringImpl(c.type)));
    ASSERT_NE(extension, nullptr);
    EXPECT_STREQ(extension->c_str(), c.extension) << c.type;
  }
  const std::string gif = ReadFile(PictureFolder() / "red89.gif");
  DestroyingPtr<String> type(
      ::MimeTypeForData(reinterpret_cast<const uint8_t*>(gif.data()), gif.size()));
  EXPECT_STREQ(type->c_str(), "image/gif");
}

}  // namespace
}  // namespace KestrinCore
