// The program's colour picker menu: a fixed palette of forty colours, eight to a row, an
// automatic entry and, when the caller keeps a list of custom colours, those colours and a
// "More Colors..." entry that opens the desktop's colour dialog. The character, table and
// options dialogs hang one in the drop-down menu of each colour box.
//
// Colours are the program's Color values (red in the low byte). The automatic entry reports
// Color::kNone (0x1FFFFFFF); a palette, custom or dialog colour is reported as it is.
#pragma once

#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <array>
#include <functional>
#include <vector>

#include "platform/color.h"

class QAction;

namespace Kestrin {

inline constexpr int kGalleryColumns = 8;
inline constexpr std::array<uint32_t, 40> kFixedPaletteColors = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x969696,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

class TFixedPaletteColorGalleryItem;
using GalleryColorChosen = std::function<void(TFixedPaletteColorGalleryItem& gallery, Color color)>;

class TFixedPaletteColorGalleryItem final : public QWidget {
 public:
  // customColors may be null: then neither custom colours nor "More Colors..." show. The list
  // is borrowed and receives the colour dialog's custom colours.
  TFixedPaletteColorGalleryItem(QMenu* menu, QStringList* customColors,
                                const QString& automaticCaption, GalleryColorChosen chosen);

  // The palette swatches in display order, then the custom colour swatches.
  const std::vector<QToolButton*>& GetSwatches() const { return swatches_; }
  QAction* GetAutomaticEntry() const { return automatic_; }
  QAction* GetMoreColorsEntry() const { return moreColors_; }
  // The marked colour: Color::kNone while the automatic entry is marked; nothing is marked
  // while mixed.
  Color GetColor() const { return color_; }
  // The swatch that shows the marked colour; null when none does.
  QToolButton* GetMarkedSwatch() const;
  bool IsAutomaticMarked() const { return !mixed_ && color_.IsNone(); }

  void Mark(Color color, bool mixed);
  // The colour the automatic entry's glyph is filled with; automatic markers draw it empty.
  void SetAutomaticColor(Color color);
  // Where the colour dialog starts while the automatic entry is marked.
  void SetDialogStartColor(Color color) { startColor_ = color; }

  void Choose(Color color);
  // Opens the colour dialog; a confirmed colour joins the custom colours and is reported.
  void ChooseMoreColors();

  // "$RRGGBB" as the settings keep it (blue-green-red), "0x..." or decimal; false for others.
  static bool ParseCustomColor(const QString& text, Color& color);

 private:
  QToolButton* AddSwatch(Color color);

  QMenu* menu_;
  QStringList* customColors_;
  GalleryColorChosen chosen_;
  QAction* automatic_ = nullptr;
  QAction* moreColors_ = nullptr;
  std::vector<QToolButton*> swatches_;
  Color color_{Color::kNone};
  bool mixed_ = false;
  Color startColor_{0xFFFFFF};
};

// Adds the gallery at the end of the menu; the menu owns it.
TFixedPaletteColorGalleryItem* CreateFixedPaletteColorGallery(QMenu* menu,
                                                              QStringList* customColors,
                                                              const QString& automaticCaption,
                                                              GalleryColorChosen chosen);
// Color::kNone marks the automatic entry; with mixed nothing is marked.
void SetGalleryColor(TFixedPaletteColorGalleryItem* gallery, Color color, bool mixed);
void SetDefaultColor(TFixedPaletteColorGalleryItem* gallery, Color color);

}  // namespace Kestrin
