#include "widgets/default_fonts.h"

#include <fontconfig/fontconfig.h>

#include "base/fixed_names.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

// The family fontconfig would draw for the name; the name itself when fontconfig has nothing.
QString AvailableFamily(const QString& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  if (!pattern) return family;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  QString answer = family;
  FcChar8* found = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found)
    answer = QString::fromUtf8(reinterpret_cast<const char*>(found));
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return answer;
}

QString Choose(QStringView normal, QStringView wine) {
  return AvailableFamily((IsRunningOnWine() ? wine : normal).toString());
}

}  // namespace

QString GetDefaultUiFontName() {
  static const QString name = Choose(DefaultUiFontName, WineUiFontName);
  return name;
}

QString GetDefaultContentFontName() {
  static const QString name = Choose(DefaultContentFontName, WineContentFontName);
  return name;
}

}  // namespace Kestrin
