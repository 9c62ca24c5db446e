/*
 * Decrypts the texts of a protected TreePad file, all or nothing. DecryptTreePadNodes derives one
 * key from the password and sends the draft pad and each node text that isn't blank through
 * DecryptTreePadItem, which decodes the characters, decrypts with libgcrypt and checks the
 * padding. Results collect in local copies and reach the caller's data only after the last item
 * has passed. A false result doesn't tell a wrong password from damaged data.
 */
#include "import/importers/treepad_protection.h"

#include <gcrypt.h>

#include <array>
#include <mutex>

namespace Kestrin {
namespace {

// A character's position is its value: '+' is 0, '0' is 2, 'A' is 12, 'a' is 38 and 'z' is 63.
constexpr char kAlphabet[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBlock = 16;

void InitializeCipher() {
  static std::once_flag once;
  std::call_once(once, [] {
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}

// Title up to the first LF (a CR before it dropped), body after it; false without a LF.
bool SplitTitle(const QByteArray& text, QByteArray& title, QByteArray& body) {
  const qsizetype lf = text.indexOf('\n');
  if (lf < 0) return false;
  // The lf > 0 test avoids reading before the start when the text begins with a line feed; the
  // title is then empty.
  title = text.left(lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf);
  body = text.mid(lf + 1);
  return true;
}

QByteArray WithoutLineFeeds(QByteArray text) { return text.replace("\n", ""); }

}  // namespace

QByteArray DecodeTreePadBase64(const QByteArray& text) {
  static const auto table = [] {
    std::array<int8_t, 256> values;
    values.fill(-1);
    for (int i = 0; i < 64; ++i)
      values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return values;
  }();
  QByteArray out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const int value = table[static_cast<uint8_t>(c)];
    if (value < 0) continue;
    // At most 12 bits are pending, so older ones may fall off the top. Two characters give one
    // byte and leave 4 bits.
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.append(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

QByteArray MakeTreePadKey(const QByteArray& password) {
  if (password.isEmpty()) return QByteArray();
  InitializeCipher();
  QByteArray key(32, '\0');
  gcry_md_hash_buffer(GCRY_MD_SHA256, key.data(), password.constData(), password.size());
  return key;
}

bool DecryptTreePadItem(const QByteArray& key, const QByteArray& encoded, QByteArray& plain) {
  const QByteArray data = DecodeTreePadBase64(encoded);
  // The minimum is the initialisation vector plus one block, since padding is present even for an
  // empty text.
  if (key.size() != 32 || data.size() < 2 * kBlock || data.size() % kBlock != 0) return false;
  InitializeCipher();
  gcry_cipher_hd_t cipher = nullptr;
  if (gcry_cipher_open(&cipher, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CBC, 0) != 0) return false;
  QByteArray out(data.size() - kBlock, '\0');
  const bool decrypted = gcry_cipher_setkey(cipher, key.constData(), key.size()) == 0 &&
                         gcry_cipher_setiv(cipher, data.constData(), kBlock) == 0 &&
                         gcry_cipher_decrypt(cipher, out.data(), out.size(),
                                             data.constData() + kBlock, data.size() - kBlock) == 0;
  gcry_cipher_close(cipher);
  if (!decrypted) return false;
  // A last byte of 3 requires the last three bytes to be 3.
  const int pad = static_cast<uint8_t>(out.back());
  if (pad < 1 || pad > kBlock) return false;
  for (qsizetype i = out.size() - pad; i < out.size(); ++i)
    if (static_cast<uint8_t>(out[i]) != pad) return false;
  out.chop(pad);
  plain = out;
  return true;
}

bool DecryptTreePadNodes(TreePadNodes& nodes, QByteArray& draftPad, const QByteArray& password) {
  const QByteArray key = MakeTreePadKey(password);
  if (key.isEmpty()) return false;
  QByteArray plainDraftPad;
  const QByteArray encodedDraftPad = WithoutLineFeeds(draftPad);
  if (!encodedDraftPad.isEmpty() && !DecryptTreePadItem(key, encodedDraftPad, plainDraftPad))
    return false;
  // Items without text stay as they are.
  std::vector<std::pair<QByteArray, QByteArray>> texts(nodes.size());
  // A separate flag is needed because an item may decrypt to an empty title and body and must
  // still replace the old ones.
  std::vector<bool> encrypted(nodes.size(), false);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const QByteArray encoded = WithoutLineFeeds(nodes[i].content);
    if (TrimTreePadText(encoded).isEmpty()) continue;
    encrypted[i] = true;
    QByteArray plain;
    if (!DecryptTreePadItem(key, encoded, plain) ||
        !SplitTitle(plain, texts[i].first, texts[i].second)) {
      return false;
    }
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!encrypted[i]) continue;
    nodes[i].title = texts[i].first;
    QByteArray body = texts[i].second;
    nodes[i].content = body.replace("\r\n", "\n") + '\n';
  }
  draftPad = plainDraftPad;
  return true;
}

}  // namespace Kestrin
