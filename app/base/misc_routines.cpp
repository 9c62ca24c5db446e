/*
 * Gathers small helpers that mostly stand alone. The two RTF tests share IsRtfContent and differ
 * in how they get a device positioned at its start. The command-line queries compare arguments
 * exactly, in the slash form and in the form LongForm builds.
 */
#include "base/misc_routines.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Exception.h>

#include <QFile>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/exceptions.h"
#include "base/fixed_names.h"
#include "platform/command_line.h"
#include "platform/sound.h"

namespace Kestrin {
namespace {

constexpr QStringView kSwitches[] = {MinimizedSwitch, JumpListAutoPasteSwitch,
                                     JumpListQuickPasteSwitch, JumpListNewWindowSwitch,
                                     JumpListExitSwitch};

// "/ja" is also accepted as "--ja".
QString LongForm(QStringView commandSwitch) {
  // Replaces the first character, whatever it is, and puts a dash in front: "/ja" becomes "-ja",
  // then "--ja".
  return QStringLiteral("-") + commandSwitch.toString().replace(0, 1, QStringLiteral("-"));
}

// Reads from the device's current position, so the caller must have it at the start; a file just
// opened is there.
bool IsRtfContent(QIODevice& device) {
  const qint64 size = static_cast<qint64>(RtfSignature.size());
  if (device.size() <= size) return false;
  char buffer[8] = {};
  if (device.read(buffer, size) != size) return false;
  return std::memcmp(buffer, RtfSignature.data(), RtfSignature.size()) == 0;
}

}  // namespace

double RoundHalfAwayFromZero(double value) {
  // Negative values need their own branch: -2.5 - 0.5 is -3 and ceil keeps it, while floor(-2.5 +
  // 0.5) would give -2.
  return value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
}

bool IsEmptyDate(const DateTime& value) { return value.IsEmpty(); }

double DateTimeValue(const DateTime& value) { return value.Value(); }

void PlayDefaultSystemSound() { PlayAlertSound(); }

bool IsRtfStream(QIODevice& stream) {
  const qint64 position = stream.pos();
  // Needs a device that can seek, both for this rewind and for the way back.
  stream.seek(0);
  const bool rtf = IsRtfContent(stream);
  stream.seek(position);
  return rtf;
}

bool IsRtfFile(const QString& filePath) {
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  return IsRtfContent(file);
}

bool WriteBase64DataToFile(const std::string& dataUrl, const QString& filePath) {
  const size_t comma = dataUrl.find(',');
  std::istringstream encoded(comma == std::string::npos ? dataUrl : dataUrl.substr(comma + 1));
  // Opened before decoding starts, so an existing file loses its content even if the text proves
  // bad.
  std::ofstream file(QFile::encodeName(filePath).toStdString(), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  bool decoded = true;
  try {
    Poco::Base64Decoder decoder(encoded);
    char buffer[4096];
    // A short last block makes read() fail though bytes arrived, and gcount() still counts them:
    // 10 decoded bytes are written in the first round, and the next gets 0 and ends the loop.
    while (decoder.read(buffer, sizeof buffer) || decoder.gcount() > 0) {
      file.write(buffer, decoder.gcount());
    }
    // The stream may turn an exception thrown while decoding into its bad state, so that is
    // checked besides the catch below.
    decoded = decoder.eof() && !decoder.bad();
  } catch (const Poco::DataFormatException&) {
    decoded = false;
  }
  file.close();
  // Asked after close(), since buffered bytes may fail to reach the disk only then.
  return decoded && !file.fail();
}

bool IsCommandLineSwitch(const QString& argument) {
  for (QStringView commandSwitch : kSwitches) {
    if (argument == commandSwitch || argument == LongForm(commandSwitch)) return true;
  }
  return false;
}

QString FindFirstNonSwitchArgument() {
  for (const QString& argument : GetCommandLineArguments()) {
    if (!IsCommandLineSwitch(argument)) return argument;
  }
  return QString();
}

bool HasCommandLineSwitch(const QString& commandSwitch) {
  // Only a switch that begins with "/" has a long form; for others it stays empty and is left out
  // of the comparison, so an empty argument cannot match it.
  const QString longForm = commandSwitch.startsWith(u'/') ? LongForm(commandSwitch) : QString();
  for (const QString& argument : GetCommandLineArguments()) {
    if (argument == commandSwitch || (!longForm.isEmpty() && argument == longForm)) return true;
  }
  return false;
}

}  // namespace Kestrin
