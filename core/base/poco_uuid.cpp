#include "base/poco_uuid.h"

#include <Poco/UUIDGenerator.h>
#include <sys/random.h>

#include <cerrno>
#include <chrono>

#include "base/string_impl.h"

namespace KestrinCore {
namespace {

constexpr uint32_t kFnvOffsetBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// The canonical lower-case text, as Poco writes it, without its per-byte string appends: ids are
// turned into text for every statement that names one.
std::string CanonicalText(const Poco::UUID& value) {
  static constexpr char kHex[] = "0123456789abcdef";
  unsigned char bytes[16];
  value.copyTo(reinterpret_cast<char*>(bytes));
  std::string text(36, '-');
  size_t at = 0;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) ++at;
    text[at++] = kHex[bytes[i] >> 4];
    text[at++] = kHex[bytes[i] & 0x0f];
  }
  return text;
}

}  // namespace

namespace {

// A version 7 id: the Unix time in milliseconds, then 74 bits from the kernel's generator,
// read in one call (Poco's generator opens and closes the random device for each id). Ids
// made one after another land next to each other in every index that leads with them, where
// random ones spread a bulk import's writes over the whole index and defeat the page cache.
Poco::UUID NewUuid() {
  unsigned char bytes[16];
  size_t got = 6;
  while (got < sizeof(bytes)) {
    const ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return Poco::UUIDGenerator::defaultGenerator().createRandom();
    }
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ms =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<unsigned char>(ms >> (40 - 8 * i));
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x70);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  Poco::UUID value;
  value.copyFrom(reinterpret_cast<const char*>(bytes));
  return value;
}

}  // namespace

PocoUuid::PocoUuid() : value_(NewUuid()) {}

namespace {

// Each character's hex value, -1 for any other character.
struct HexDigits {
  signed char value[256];
  constexpr HexDigits() : value() {
    for (int c = 0; c < 256; ++c) value[c] = -1;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<signed char>(c - 'A' + 10);
  }
};
constexpr HexDigits kHexDigits;

int HexDigit(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

// The canonical 36-character form without Poco's general parser, which cost more than reading
// the row that holds the id. Anything else is left to Poco.
bool ParseCanonical(const std::string& text, Poco::UUID& value) {
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
    return false;
  static constexpr unsigned char kAt[16] = {0,  2,  4,  6,  9,  11, 14, 16,
                                            19, 21, 24, 26, 28, 30, 32, 34};
  unsigned char bytes[16];
  int bad = 0;
  for (int i = 0; i < 16; ++i) {
    const int high = HexDigit(text[kAt[i]]);
    const int low = HexDigit(text[kAt[i] + 1]);
    bad |= high | low;
    bytes[i] =
        static_cast<unsigned char>(static_cast<unsigned>(high) << 4 | static_cast<unsigned>(low));
  }
  if (bad < 0) return false;
  value.copyFrom(reinterpret_cast<const char*>(bytes));
  return true;
}

}  // namespace

PocoUuid::PocoUuid(const std::string& text) {
  if (!ParseCanonical(text, value_)) value_ = Poco::UUID(text);
}

PocoUuid::PocoUuid(const char* text) : value_(std::string(text ? text : "")) {}

PocoUuid::PocoUuid(const Uuid& other) : value_(PocoValueOf(other)) {}

const Poco::UUID& PocoValueOf(const Uuid& id) {
  return static_cast<const PocoUuid&>(id).GetPocoUuid();
}

Ordering PocoUuid::CompareTo(const Uuid& other) const {
  // Field by field as unsigned numbers, then node bytes: the order of the canonical texts.
  unsigned char left[16];
  unsigned char right[16];
  value_.copyTo(reinterpret_cast<char*>(left));
  PocoValueOf(other).copyTo(reinterpret_cast<char*>(right));
  for (int i = 0; i < 16; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? Ordering::Less : Ordering::Greater;
  }
  return Ordering::Equal;
}

bool PocoUuid::Equals(const Uuid& other) const { return value_ == PocoValueOf(other); }

uint32_t PocoUuid::GetHashCode() const {
  // The canonical text's characters as CanonicalText writes them, without making the text.
  static constexpr char kHex[] = "0123456789abcdef";
  unsigned char bytes[16];
  value_.copyTo(reinterpret_cast<char*>(bytes));
  uint32_t hash = kFnvOffsetBasis;
  const auto add = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  };
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) add('-');
    add(kHex[bytes[i] >> 4]);
    add(kHex[bytes[i] & 0x0f]);
  }
  return hash;
}

String* PocoUuid::ToString() const { return new StringImpl(CanonicalText(value_)); }

std::string PocoUuid::ToStdString() const { return CanonicalText(value_); }

std::string UuidToStdString(const Uuid& id) { return CanonicalText(PocoValueOf(id)); }

Uuid* CreateUuidFromStdString(const std::string& text) {
  Poco::UUID value;
  if (!text.empty() && value.tryParse(text)) return new PocoUuid(value);
  return new PocoUuid(Poco::UUID::null());
}

const PocoUuid& NullUuid() {
  static const PocoUuid* const instance = new PocoUuid(Poco::UUID::null());
  return *instance;
}

}  // namespace KestrinCore
