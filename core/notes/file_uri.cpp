/*
 * Turns a path text into a file URI according to its form: drive, UNC or rooted path. Other texts
 * only get forward slashes, without scheme or encoding.
 */
#include "notes/file_uri.h"

#include <algorithm>
#include <cctype>

namespace KestrinCore {

namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

std::string PercentEncode(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(path.size());
  // Taken as unsigned, so that bytes from 0x80 up give a table index of 0 to 15: 0xC3 becomes %C3.
  for (unsigned char c : path) {
    if (IsUnreserved(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

std::string ForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool IsDrivePath(const std::string& path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

bool IsUncPath(const std::string& path) {
  return path.size() > 2 && path[0] == '\\' && path[1] == '\\';
}

}  // namespace

std::string CreateUriFromPathText(const std::string& path) {
  if (IsDrivePath(path)) {
    return "file:///" + path.substr(0, 2) + PercentEncode(ForwardSlashes(path.substr(2)));
  }
  if (IsUncPath(path)) return "file:" + PercentEncode(ForwardSlashes(path));
  if (!path.empty() && path[0] == '/') return "file://" + PercentEncode(path);
  return ForwardSlashes(path);
}

}  // namespace KestrinCore
