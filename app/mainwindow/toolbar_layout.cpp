/*
 * Converts a toolbar layout to and from two forms: a byte stream, and sections of a settings file.
 * The stream has no field names, so the encoder and decoder must keep the same fields in the same
 * order, and decoding gives the whole layout or nothing. Reading the settings works part by part:
 * a bad value is logged and its part left at the default. The bar names listed in the layout
 * section lead the reader to the section of each bar and set their order.
 */
#include "mainwindow/toolbar_layout.h"

#include <QDataStream>
#include <QIODevice>

#include "base/file_locations.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

// Stands first in the stream so that foreign bytes are refused before the bar count is used.
constexpr quint32 kLayoutMagic = 0x4b544c31;  // "KTL1"
const QString kStateSection = QStringLiteral("Layout");
const QString kStateKey = QStringLiteral("State");
const QString kBarsKey = QStringLiteral("Bars");
const QString kVisibleKey = QStringLiteral("Visible");
const QString kItemsKey = QStringLiteral("Items");

void LogLayoutProblem(const QString& text) {
  if (Logger* logger = GetLogger())
    logger->Warning(QStringLiteral("Toolbar layout: ") + text, __FILE__, __LINE__);
}

// An empty list is written as an empty text, which reads back as one.
QVariant ListValue(const QStringList& list) {
  return list.isEmpty() ? QVariant(QString()) : QVariant(list);
}

// The settings reader returns "GoBack, EditCut" as a list but "GoBack" as a plain string, so both
// become lists here. A missing value has an empty text and gives an empty list.
QStringList ListOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList();
  const QString text = value.toString();
  return text.isEmpty() ? QStringList() : QStringList{text};
}

// False for a missing key, whose value has no type. That keeps items that were not stored apart
// from a stored empty list.
bool IsList(const QVariant& value) {
  return value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QString;
}

}  // namespace

QByteArray EncodeToolbarLayout(const ToolbarLayout& layout) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << kLayoutMagic << layout.state << static_cast<quint32>(layout.bars.size());
  // The flag is written beside the list because an empty list is a valid value: a bar without
  // items and a bar whose items are unknown both write an empty list and differ in the flag. The
  // list is written in either case so that the records have the same fields.
  for (const ToolbarBarLayout& bar : layout.bars)
    out << bar.name << bar.visible << bar.items.has_value() << bar.items.value_or(QStringList());
  return bytes;
}

std::optional<ToolbarLayout> DecodeToolbarLayout(const QByteArray& bytes) {
  QDataStream in(bytes);
  quint32 magic = 0;
  quint32 count = 0;
  ToolbarLayout layout;
  in >> magic >> layout.state >> count;
  if (in.status() != QDataStream::Ok || magic != kLayoutMagic) return std::nullopt;
  // The status is tested in each round, so a large count in truncated bytes ends at the first
  // failed read. The half-read bar of that round is discarded with the whole layout below.
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    ToolbarBarLayout bar;
    bool hasItems = false;
    QStringList items;
    in >> bar.name >> bar.visible >> hasItems >> items;
    if (hasItems) bar.items = items;
    layout.bars.push_back(std::move(bar));
  }
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return layout;
}

void WriteToolbarLayout(QSettings& ini, const QString& prefix, const ToolbarLayout& layout) {
  // The whole layout replaces what the file held under the prefix.
  for (const QString& group : ini.childGroups())
    if (group.startsWith(prefix)) ini.remove(group);
  // The prefix is part of the section name, not a parent group, so the settings object must be at
  // its top level when this is called.
  ini.beginGroup(prefix + kStateSection);
  ini.setValue(kStateKey, layout.state);
  QStringList names;
  for (const ToolbarBarLayout& bar : layout.bars) names << bar.name;
  ini.setValue(kBarsKey, ListValue(names));
  ini.endGroup();
  for (const ToolbarBarLayout& bar : layout.bars) {
    ini.beginGroup(prefix + bar.name);
    ini.setValue(kVisibleKey, bar.visible);
    // Unknown items leave no key, which the reader turns back into unknown items.
    if (bar.items.has_value()) ini.setValue(kItemsKey, ListValue(*bar.items));
    ini.endGroup();
  }
}

ToolbarLayout ReadToolbarLayout(QSettings& ini, const QString& prefix) {
  ToolbarLayout layout;
  if (ini.status() != QSettings::NoError) {
    LogLayoutProblem(
        QStringLiteral("cannot read %1; the built-in layout stays").arg(ini.fileName()));
    return layout;
  }
  ini.beginGroup(prefix + kStateSection);
  const QVariant state = ini.value(kStateKey);
  if (state.typeId() == QMetaType::QByteArray) {
    layout.state = state.toByteArray();
  } else if (state.isValid()) {
    LogLayoutProblem(QStringLiteral("the state of the bars is no byte array"));
  }
  const QVariant names = ini.value(kBarsKey);
  // The group is closed before the loop because childGroups lists the groups below the current
  // one, and the sections of the bars lie beside this one.
  ini.endGroup();
  // A list of one is written as a plain value.
  const QStringList bars = ListOf(names);
  for (const QString& name : bars) {
    if (name.isEmpty() || !ini.childGroups().contains(prefix + name)) continue;
    ToolbarBarLayout bar;
    bar.name = name;
    ini.beginGroup(prefix + name);
    const QVariant visible = ini.value(kVisibleKey);
    // Compared as text because the file yields strings, and a plain conversion to bool would
    // accept other words. "maybe" is logged and leaves the default, visible.
    const QString visibleText = visible.toString().toLower();
    if (visibleText == QLatin1String("true") || visibleText == QLatin1String("false")) {
      bar.visible = visibleText == QLatin1String("true");
    } else {
      LogLayoutProblem(QStringLiteral("bar %1 has no visibility").arg(name));
    }
    const QVariant items = ini.value(kItemsKey);
    if (IsList(items)) {
      bar.items = ListOf(items);
    } else if (items.isValid()) {
      LogLayoutProblem(QStringLiteral("the items of bar %1 are no list").arg(name));
    }
    ini.endGroup();
    layout.bars.push_back(std::move(bar));
  }
  return layout;
}

QString GetToolbarLayoutFile() {
  return GetUserConfigurationPath(QString::fromLatin1(kToolbarLayoutFileName));
}

}  // namespace Kestrin
