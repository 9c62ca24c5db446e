#include "settings/form_placements.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/settings_file.h"
#include "settings/settings_json.h"
#include "settings/settings_locations.h"

namespace Kestrin {
namespace {

using namespace SettingsJson;

MainWindowLookup mainWindowLookup = nullptr;

// The main window's margin from the work area at the left, the right and the bottom.
constexpr int kMainWindowMargin = 6;
constexpr int kLegacyPlacementStoreKind = 0;
constexpr int kLegacyTipsStoreKind = 2;
constexpr char16_t kLegacyTipsSection[] = u"Tips";

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

QRect WorkAreaAt(const QPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Windows-style edges: right and bottom lie just outside the rectangle.
QRect FromEdges(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

}  // namespace

void SetMainWindowLookup(MainWindowLookup lookup) { mainWindowLookup = lookup; }

QRect KeepInsideWorkArea(QRect rect, const QRect& workArea) {
  const int areaRight = workArea.x() + workArea.width();
  const int areaBottom = workArea.y() + workArea.height();
  if (rect.x() + rect.width() > areaRight) rect.moveLeft(areaRight - rect.width());
  if (rect.y() + rect.height() > areaBottom) rect.moveTop(areaBottom - rect.height());
  if (rect.x() < workArea.x()) rect.moveLeft(workArea.x());
  if (rect.y() < workArea.y()) rect.moveTop(workArea.y());
  return rect;
}

FormPlacement GetFormPlacement(const QWidget* form) {
  const QRect bounds = form->isMaximized() ? form->normalGeometry() : form->geometry();
  FormPlacement placement;
  placement.left = bounds.x();
  placement.top = bounds.y();
  placement.right = bounds.x() + bounds.width();
  placement.bottom = bounds.y() + bounds.height();
  if (form->isWindow()) placement.maximized = form->isMaximized();
  return placement;
}

void ApplyFormPlacement(QWidget* form, const FormPlacement& placement, QWidget* insertAfter) {
  form->setGeometry(FromEdges(placement.left, placement.top, placement.right, placement.bottom));
  form->setAttribute(Qt::WA_ShowWithoutActivating);
  if (placement.maximized.value_or(false))
    form->showMaximized();
  else
    form->show();
  if (insertAfter != nullptr && insertAfter->parentWidget() == form->parentWidget())
    form->stackUnder(insertAfter);
}

void Options::RestoreFormPlacement(QWidget* form, const QString& key) {
  QRect rect = form->geometry();
  QScreen* primary = QGuiApplication::primaryScreen();
  QRect workArea = primary != nullptr ? primary->availableGeometry() : QRect();
  QWidget* mainWindow = mainWindowLookup != nullptr ? mainWindowLookup() : nullptr;
  if (mainWindow != nullptr) {
    const QRect mainBounds = mainWindow->geometry();
    workArea = WorkAreaAt(mainBounds.center());
    if (form == mainWindow) {
      rect = FromEdges(workArea.x() + kMainWindowMargin, workArea.y(),
                       workArea.x() + workArea.width() - kMainWindowMargin,
                       workArea.y() + workArea.height() - kMainWindowMargin);
    } else {
      rect.moveCenter(mainBounds.center());
    }
  }
  rect = KeepInsideWorkArea(rect, workArea);

  int left = rect.x(), top = rect.y();
  int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
  bool maximized = false;
  const JsonObjectPtr dialogs =
      ReadSettingsSection(SettingsLocations::GetSettingsJsonFile(), Text(kDialogsSection));
  if (HasKey(*dialogs, key)) {
    const JsonObjectPtr entry = GetObject(*dialogs, key);
    left = GetInt(*entry, QStringLiteral("left"), left);
    top = GetInt(*entry, QStringLiteral("top"), top);
    right = GetInt(*entry, QStringLiteral("right"), right);
    bottom = GetInt(*entry, QStringLiteral("bottom"), bottom);
    maximized = GetBool(*entry, QStringLiteral("Maximized"), false);
  } else {
    const auto store = OpenLegacySettingsStore(kLegacyPlacementStoreKind);
    left = store->ReadInteger(key, QStringLiteral("left"), left);
    top = store->ReadInteger(key, QStringLiteral("top"), top);
    right = store->ReadInteger(key, QStringLiteral("right"), right);
    bottom = store->ReadInteger(key, QStringLiteral("bottom"), bottom);
    maximized = store->ReadBool(key, QStringLiteral("Maximized"), false);
  }
  form->setGeometry(FromEdges(left, top, right, bottom));
  if (maximized && form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
    form->showMaximized();
  else
    form->show();
}

void Options::SaveFormPlacement(QWidget* form, const QString& key) {
  const FormPlacement placement = GetFormPlacement(form);
  JsonObjectPtr entry = NewObject();
  SetInt(*entry, QStringLiteral("left"), placement.left);
  SetInt(*entry, QStringLiteral("top"), placement.top);
  SetInt(*entry, QStringLiteral("right"), placement.right);
  SetInt(*entry, QStringLiteral("bottom"), placement.bottom);
  if (placement.maximized) SetBool(*entry, QStringLiteral("Maximized"), *placement.maximized);
  SetString(*entry, QStringLiteral("xy"),
            QStringLiteral("%1x%2")
                .arg(static_cast<unsigned>(placement.right - placement.left))
                .arg(static_cast<unsigned>(placement.bottom - placement.top)));
  const QString file = SettingsLocations::GetSettingsJsonFile();
  JsonObjectPtr dialogs = ReadSettingsSectionForUpdate(file, Text(kDialogsSection));
  SetObject(*dialogs, key, *entry);
  WriteSettingsSection(file, Text(kDialogsSection), *dialogs);
}

QString Options::GetStoredFormSize(const QString& key) {
  const JsonObjectPtr dialogs =
      ReadSettingsSection(SettingsLocations::GetSettingsJsonFile(), Text(kDialogsSection));
  if (HasKey(*dialogs, key))
    return GetString(*GetObject(*dialogs, key), QStringLiteral("xy"), QString());
  return OpenLegacySettingsStore(kLegacyPlacementStoreKind)
      ->ReadString(key, QStringLiteral("xy"), QString());
}

bool Options::IsTipEnabled(const QString& name) {
  const JsonObjectPtr tips =
      ReadSettingsSection(SettingsLocations::GetSettingsJsonFile(), Text(kTipsSection));
  if (HasKey(*tips, name)) return GetBool(*tips, name, true);
  return OpenLegacySettingsStore(kLegacyTipsStoreKind)
      ->ReadBool(Text(kLegacyTipsSection), name, true);
}

void Options::SetTipEnabled(const QString& name, bool enabled) {
  const QString file = SettingsLocations::GetSettingsJsonFile();
  try {
    JsonObjectPtr tips = ReadSettingsSectionForUpdate(file, Text(kTipsSection));
    SetBool(*tips, name, enabled);
    WriteSettingsSection(file, Text(kTipsSection), *tips);
  } catch (const SettingsFileException& error) {
    qWarning("Saving a tip setting failed: %s", error.what());
  }
}

}  // namespace Kestrin
