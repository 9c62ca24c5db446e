/*
 * Restores and saves the bounds of forms and the on/off state of tips. A lookup asks the settings
 * JSON first and turns to a legacy store when the JSON lacks the key, while saving writes to the
 * JSON alone. Bounds travel as the four edges left, top, right and bottom, and a restored
 * rectangle passes KeepOnExistingScreens before the form gets it. Both savers read a section,
 * change one key in it and write the section back, so its other keys survive; the file errors they
 * catch are logged instead of thrown.
 */
#include "settings/form_placements.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "base/file_locations.h"
#include "logging/logger.h"
#include "settings/settings_file.h"
#include "settings/settings_json.h"

namespace Kestrin {
namespace {

// The main window's margin from the work area at the left, the right and the bottom.
constexpr int kMainWindowMargin = 6;
// OpenLegacySettingsStore chooses the store for this kind by the migration source, and without a
// source takes the options INI file.
constexpr int kLegacyPlacementStoreKind = 0;
// This kind means the options INI file, whatever the migration source is.
constexpr int kLegacyTipsStoreKind = 2;
constexpr char16_t kLegacyTipsSection[] = u"Tips";

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

// A point on no screen counts as one on the primary screen; with no screen at all the result is a
// null rectangle.
QRect WorkAreaAt(const QPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Windows-style edges: right and bottom lie just outside the rectangle.
QRect FromEdges(int left, int top, int right, int bottom) {
  // The size is built from the differences because QRect counts its right edge as inside: edges 10
  // and 210 give a width of 200, where a QRect made from the two corner points would be 201 wide.
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

}  // namespace

void ApplyFormPlacement(QWidget* form, const FormPlacement& placement, QWidget* insertAfter) {
  // The form's own scale factor turns the placement into pixels. Each edge is scaled by itself, so
  // the size follows from the scaled edges.
  const ScaleFactor scale = GetWidgetScaleFactor(form);
  form->setGeometry(
      FromEdges(scale.Apply(placement.left.Value()), scale.Apply(placement.top.Value()),
                scale.Apply(placement.right.Value()), scale.Apply(placement.bottom.Value())));
  // Has to be set before the form is shown, since showing is when Qt looks at it. It stays set on
  // the form afterwards.
  form->setAttribute(Qt::WA_ShowWithoutActivating);
  // A placement that does not know whether it was maximised counts as not maximised.
  if (placement.maximized.GetValueOr(false))
    form->showMaximized();
  else
    form->show();
  // Qt stacks a widget under another only when both are siblings; two top-level windows pass this
  // test too, as both have a null parent.
  if (insertAfter != nullptr && insertAfter->parentWidget() == form->parentWidget())
    form->stackUnder(insertAfter);
}

// Works out a default rectangle first and then lets each stored edge replace its default, so an
// entry that lacks an edge still gives a usable rectangle.
void Options::RestoreFormPlacement(QWidget* form, const QString& key) {
  QRect rect = form->geometry();
  QScreen* primary = QGuiApplication::primaryScreen();
  QRect workArea = primary != nullptr ? primary->availableGeometry() : QRect();
  QWidget* mainWindow = GetMainWindowForDialogs();
  if (mainWindow != nullptr) {
    const QRect mainBounds = mainWindow->geometry();
    workArea = WorkAreaAt(mainBounds.center());
    // The main window gets a size and place from its work area; another form keeps its size and is
    // centred over the main window. Without a main window the form's present geometry is the
    // default.
    if (form == mainWindow) {
      // Most of the screen, or the design size where that is larger and fits.
      rect = FitIntoWorkArea(rect.size(), workArea,
                             GetWidgetScaleFactor(form).Apply(kMainWindowMargin));
    } else {
      rect.moveCenter(mainBounds.center());
    }
  }
  rect = KeepInsideWorkArea(rect, workArea);

  // Adds the width instead of using QRect::right(), which is one less: x 20 and width 600 give the
  // edge 620, the same convention as the stored edges.
  int left = rect.x(), top = rect.y();
  int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
  bool maximized = false;
  const JsonObjectPtr dialogs = ReadSettingsSection(GetSettingsJsonFile(), Text(kDialogsSection));
  // The presence of the key decides, not its content. An entry without "left" takes the default
  // for it and never the legacy value, so the two stores are not mixed in one placement.
  if (CoreJsonHasKey(*dialogs, key)) {
    const JsonObjectPtr entry = JsonObjectPtr(CoreJsonGetObject(*dialogs, key));
    left = CoreJsonGetInt(*entry, QStringLiteral("left"), left);
    top = CoreJsonGetInt(*entry, QStringLiteral("top"), top);
    right = CoreJsonGetInt(*entry, QStringLiteral("right"), right);
    bottom = CoreJsonGetInt(*entry, QStringLiteral("bottom"), bottom);
    maximized = CoreJsonGetBool(*entry, QStringLiteral("Maximized"), false);
  } else {
    // In the legacy store the form's key is the section name and the edges are value names in it.
    const auto store = OpenLegacySettingsStore(kLegacyPlacementStoreKind);
    left = store->ReadInteger(key, QStringLiteral("left"), left);
    top = store->ReadInteger(key, QStringLiteral("top"), top);
    right = store->ReadInteger(key, QStringLiteral("right"), right);
    bottom = store->ReadInteger(key, QStringLiteral("bottom"), bottom);
    maximized = store->ReadBool(key, QStringLiteral("Maximized"), false);
  }
  // A placement stored on a screen that is gone, or larger than this one, comes back on it.
  form->setGeometry(KeepOnExistingScreens(FromEdges(left, top, right, bottom)));
  // Comes after setGeometry, so that the stored bounds are what a maximised window returns to. A
  // form without a maximise button is not maximised, as its user would have no button to undo it.
  if (maximized && form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
    form->showMaximized();
  else
    form->show();
}

void Options::SaveFormPlacement(QWidget* form, const QString& key) {
  const FormPlacement placement = GetFormPlacement(form);
  // Starts from an empty object, so the new entry replaces the old one as a whole. An unknown
  // maximised state is left out, and reading then gives false.
  JsonObjectPtr entry = NewJsonObject();
  CoreJsonSetInt(*entry, QStringLiteral("left"), placement.left.Value());
  CoreJsonSetInt(*entry, QStringLiteral("top"), placement.top.Value());
  CoreJsonSetInt(*entry, QStringLiteral("right"), placement.right.Value());
  CoreJsonSetInt(*entry, QStringLiteral("bottom"), placement.bottom.Value());
  if (!placement.maximized.IsNull())
    CoreJsonSetBool(*entry, QStringLiteral("Maximized"), placement.maximized.GetValue());
  // The size as text, such as "600x400", is what GetStoredFormSize returns. RestoreFormPlacement
  // does not read it and goes by the edges.
  CoreJsonSetString(*entry, QStringLiteral("xy"),
                    QStringLiteral("%1x%2")
                        .arg(static_cast<unsigned>(placement.GetWidth().Value()))
                        .arg(static_cast<unsigned>(placement.GetHeight().Value())));
  const QString file = GetSettingsJsonFile();
  try {
    // The read stands inside the try as well, so a failure there ends in the same log entry as a
    // failed write.
    JsonObjectPtr dialogs = ReadSettingsSectionForUpdate(file, Text(kDialogsSection));
    CoreJsonSetObject(*dialogs, key, *entry);
    WriteSettingsSection(file, Text(kDialogsSection), *dialogs);
  } catch (const RuntimeException& error) {
    // Windows store their place as they close, in destructors too: a place that cannot be kept
    // (the settings folder read-only or gone) is dropped, never a reason to end the program.
    LogSettingsWarning(
        QStringLiteral("The place of \"%1\" is not kept: %2").arg(key, error.Message()), __FILE__,
        __LINE__);
  }
}

// Gives the text written under "xy", or empty text when neither store has it. An entry in the JSON
// that lacks "xy" gives empty text without a look at the legacy store.
QString Options::GetStoredFormSize(const QString& key) {
  const JsonObjectPtr dialogs = ReadSettingsSection(GetSettingsJsonFile(), Text(kDialogsSection));
  if (CoreJsonHasKey(*dialogs, key))
    return CoreJsonGetString(*JsonObjectPtr(CoreJsonGetObject(*dialogs, key)), QStringLiteral("xy"),
                             QString());
  return OpenLegacySettingsStore(kLegacyPlacementStoreKind)
      ->ReadString(key, QStringLiteral("xy"), QString());
}

bool Options::IsTipEnabled(const QString& name) {
  const JsonObjectPtr tips = ReadSettingsSection(GetSettingsJsonFile(), Text(kTipsSection));
  // A value that is not a boolean, such as the text "no", counts as on.
  if (CoreJsonHasKey(*tips, name)) return CoreJsonGetBool(*tips, name, true);
  // Here all tips share one section and the tip's name is the value name, the reverse of how
  // placements are kept.
  return OpenLegacySettingsStore(kLegacyTipsStoreKind)
      ->ReadBool(Text(kLegacyTipsSection), name, true);
}

void Options::SetTipEnabled(const QString& name, bool enabled) {
  const QString file = GetSettingsJsonFile();
  try {
    JsonObjectPtr tips = ReadSettingsSectionForUpdate(file, Text(kTipsSection));
    // Once written, this value hides a legacy one of the same name, because IsTipEnabled asks the
    // JSON first.
    CoreJsonSetBool(*tips, name, enabled);
    WriteSettingsSection(file, Text(kTipsSection), *tips);
  } catch (const SettingsFileException&) {
    LogCurrentException("Saving a tip setting failed", __FILE__, __LINE__);
  }
}

}  // namespace Kestrin
