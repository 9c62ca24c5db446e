/*
 * Tests the decryption against data written by a second implementation: Encrypt uses nettle's
 * Twofish, the code under test libgcrypt. One test compares libgcrypt's bare cipher with fixed
 * vectors, one runs DecryptTreePadNodes on lists in memory, and the last imports a protected file
 * through the password dialog.
 */
#include "import/importers/treepad_protection.h"

#include <gcrypt.h>
#include <gtest/gtest.h>
#include <nettle/cbc.h>
#include <nettle/twofish.h>

#include <QFile>
#include <QRandomGenerator>

#include "commands/dialog_test_support.h"
#include "commands/password_dialog.h"
#include "import/importers/import_test_frame.h"

namespace Kestrin {
namespace {

// Kept apart from the decoder's table on purpose of comparison: a change to one of them alone
// makes the tests fail.
constexpr char kAlphabet[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The reverse of DecodeTreePadBase64. Leftover bits are filled up with zeros at the low end: one
// byte gives two characters, that is 12 bits, of which the decoder drops the last 4.
QByteArray Encode(const QByteArray& bytes) {
  QByteArray out;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<uint8_t>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kAlphabet[(bits >> count) & 63];
    }
  }
  if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63];
  return out;
}

// The item as the protected format stores it, written with nettle's Twofish: SHA-256 key,
// random IV in front, CBC, PKCS #7.
QByteArray Encrypt(const QByteArray& password, QByteArray plain) {
  QByteArray key(32, '\0');
  gcry_md_hash_buffer(GCRY_MD_SHA256, key.data(), password.constData(), password.size());
  // The padding is 1 to 16 bytes: 5 bytes of text get 11 more, and 16 bytes get a full extra
  // block, so the last byte always holds a padding length.
  const int pad = 16 - plain.size() % 16;
  plain += QByteArray(pad, static_cast<char>(pad));
  QByteArray iv(16, '\0');
  for (char& c : iv) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
  twofish_ctx ctx;
  twofish_set_key(&ctx, 32, reinterpret_cast<const uint8_t*>(key.constData()));
  // cbc_encrypt overwrites the vector it is given, so it works on a copy; the original has to go
  // in front of the result.
  QByteArray chain = iv;
  QByteArray out(plain.size(), '\0');
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(twofish_encrypt), 16,
              reinterpret_cast<uint8_t*>(chain.data()), plain.size(),
              reinterpret_cast<uint8_t*>(out.data()),
              reinterpret_cast<const uint8_t*>(plain.constData()));
  return Encode(iv + out);
}

// Encrypts a single block without chaining, so the answer depends on the cipher alone. The library
// must have been initialised before.
QByteArray Ecb(const QByteArray& keyHex, const QByteArray& plainHex) {
  const QByteArray key = QByteArray::fromHex(keyHex);
  const QByteArray plain = QByteArray::fromHex(plainHex);
  QByteArray out(16, '\0');
  gcry_cipher_hd_t cipher = nullptr;
  EXPECT_EQ(gcry_cipher_open(&cipher, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0), 0u);
  gcry_cipher_setkey(cipher, key.constData(), key.size());
  gcry_cipher_encrypt(cipher, out.data(), 16, plain.constData(), 16);
  gcry_cipher_close(cipher);
  return out.toHex().toUpper();
}

TEST(TreePadProtectionTest, TwofishAnswersThePublishedVectors) {
  MakeTreePadKey("x");  // sets the library up
  EXPECT_EQ(Ecb(QByteArray(64, '0'), QByteArray(32, '0')),
            QByteArray("57FF739D4DC92C1BD7FC01700CC8216F"));
  EXPECT_EQ(
      Ecb("0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF", QByteArray(32, '0')),
      QByteArray("37527BE0052334B89F0CFCCAE87CFA20"));
}

TEST(TreePadProtectionTest, ItemsDecryptOnlyWithTheirPassword) {
  const QByteArray node = Encrypt("pw", "Secret title\r\nline one\r\nline two");
  QByteArray split = node;
  // Works from the end to the front so that an insertion doesn't move the positions still to come.
  // The item is thus wrapped into short lines and must decrypt like the unwrapped one.
  for (qsizetype i = split.size() - 10; i > 0; i -= 10) split.insert(i, '\n');
  TreePadNodes nodes{{"x", 0, "", node + "\n"}, {"y", 1, "", split + "\n"}, {"Empty", 1, "", ""}};
  QByteArray draftPad = Encrypt("pw", "draft");

  TreePadNodes untouched = nodes;
  QByteArray draftCopy = draftPad;
  // A wrong key would have to produce a valid padding by chance for both the draft pad and the
  // node text to get through.
  EXPECT_FALSE(DecryptTreePadNodes(untouched, draftCopy, "wrong"));
  EXPECT_FALSE(DecryptTreePadNodes(untouched, draftCopy, ""));
  EXPECT_EQ(untouched[0].content, nodes[0].content);
  EXPECT_EQ(draftCopy, draftPad);
  // One item of another password is refused as a whole.
  TreePadNodes mixed{{"x", 0, "", node}, {"z", 0, "", Encrypt("other", "T\nbody")}};
  QByteArray none;
  EXPECT_FALSE(DecryptTreePadNodes(mixed, none, "pw"));

  ASSERT_TRUE(DecryptTreePadNodes(nodes, draftPad, "pw"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(nodes[i].title, QByteArray("Secret title"));
    EXPECT_EQ(nodes[i].content, QByteArray("line one\nline two\n"));
  }
  EXPECT_EQ(nodes[2].title, QByteArray("Empty"));
  EXPECT_EQ(draftPad, QByteArray("draft"));
  // With nothing encrypted there is nothing to contradict the password, so any that isn't empty
  // fits.
  TreePadNodes empty;
  QByteArray noDraft;
  EXPECT_TRUE(DecryptTreePadNodes(empty, noDraft, "any"));
}

class ProtectedTreePadImportTest : public ImportTargetTest {};

TEST_F(ProtectedTreePadImportTest, TheDialogAsksAgainUntilThePasswordFitsOrIsCancelled) {
  const AutoUuid section =
      MakeSection(QStringLiteral("Pad"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  const QString path = FilePath(QStringLiteral("locked.hjt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The title line "hidden" is what the file shows openly; the outline must show "Shown", the
  // title from inside the encrypted text.
  file.write("<Treepad version 4.0>\r\ncy=1\r\n<scrpbk>\r\n" + Encrypt("open", "pad text") +
             "\r\n<end scrpbk>\r\n<node>\r\nhidden\r\n0\r\n" + Encrypt("open", "Shown\r\nbody") +
             "\r\n<end node> 5P9i0s8y19Z\r\n");
  file.close();

  // The answer has to be arranged before the import starts, because the dialog opens and waits
  // inside ImportTreePadFile.
  AnswerNextDialog<TGetPasswordDialog>(
      [](TGetPasswordDialog& dialog) { dialog.CancelButton->click(); });
  EXPECT_EQ(ImportTreePadFile(frame, path), ImportResult::kCancelled);
  EXPECT_TRUE(Outline(section).empty());

  int asked = 0;
  AnswerNextDialog<TGetPasswordDialog>([&asked](TGetPasswordDialog& dialog) {
    ++asked;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TreePad Password"));
    EXPECT_EQ(dialog.PasswordProtectedMessage->text(),
              QStringLiteral("Importing password-protected TreePad file:"));
    // The second answer is arranged before the first OK is clicked, since that click is what
    // brings up the next dialog. There the rejected password must stand selected, ready to be
    // typed over.
    AnswerNextDialog<TGetPasswordDialog>([&asked](TGetPasswordDialog& again) {
      ++asked;
      EXPECT_EQ(again.PasswordEdit->selectedText(), QStringLiteral("wrong"));
      again.PasswordEdit->setText(QStringLiteral("open"));
      again.OkButton->click();
    });
    dialog.PasswordEdit->setText(QStringLiteral("wrong"));
    dialog.OkButton->click();
  });
  ASSERT_EQ(ImportTreePadFile(frame, path), ImportResult::kCommitted);
  EXPECT_EQ(asked, 2);
  // The draft pad is indented because the file has just one top node and it goes below that one.
  EXPECT_EQ(Outline(section), (Lines{"Shown", " Draft pad"}));
}

}  // namespace
}  // namespace Kestrin
