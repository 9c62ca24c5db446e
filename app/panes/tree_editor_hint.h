// The one borderless pop-up that shows rich hints over the note tree and the note list: a note's
// comment, its attachments, or its tags as clickable chips. The cell-hint code fills it, places it
// and shows it; the window keeps its theme colours, fits its height to the text up to a limit,
// paints the chips, closes on the mouse as its kind asks, and runs a chip's action after it
// closed. Every text is escaped before it enters the viewer, so markup shows as written.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTextBrowser>
#include <functional>
#include <vector>

#include "widgets/base_form.h"

namespace Kestrin {

class TreeEditorHint : public BaseForm {
 public:
  using LinkHandler = std::function<void(const QString& tag)>;
  struct ChipColors {
    QColor fill;
    QColor frame;
    QColor text;
  };

  // Design pixels: the height limit, the extra height below the text, the chip's outset.
  static constexpr int kMaxHeight = 400;
  static constexpr int kExtraHeight = 8;
  static constexpr int kChipOutset = 3;
  // Chips at rest in the light theme, as stored BGR colour values.
  static constexpr uint32_t kLightChipFill = 15856113;
  static constexpr uint32_t kLightChipFrame = 13355979;

  TreeEditorHint();
  ~TreeEditorHint() override;

  QTextBrowser* GetViewer() const;

  // Filling: Clear, then paragraphs, then Format.
  void Clear();
  void AddCaption(const QString& caption);
  void AddText(const QString& text);
  // One chip per tag, showing display(tag) and handing tag to the link handler on a click.
  void AddChips(const QStringList& tags, const std::function<QString(const QString&)>& display);
  void Format();

  void SetHideOnMouseMove(bool hide) { hideOnMouseMove_ = hide; }
  void SetLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }

  void ShowHintWindow();
  void HideHintWindow();
  void ApplyThemeColors();

  // Invalid in the light theme, where no frame is drawn.
  QColor GetFrameColor() const { return frameColor_; }
  const ChipColors& GetChipColors(bool hot) const { return hot ? hotChip_ : restChip_; }
  // The anchor of the chip at a viewer point, empty elsewhere.
  QString GetChipAt(const QPoint& viewportPoint) const;
  // The height the text asks for, capped at the limit.
  int GetFittingHeight() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Viewer;
  int Scaled(int pixels) const { return GetScaleFactor().Apply(pixels); }
  void AppendHtml(const QString& html);
  void FitHeight();
  QString TagOf(const QString& href) const;

  Viewer* viewer_;
  QString html_;
  std::vector<QString> chips_;
  std::vector<QString> displays_;
  QString hotChip;
  bool wasActive_ = false;
  bool hideOnMouseMove_ = true;
  LinkHandler linkHandler_;
  QColor frameColor_;
  ChipColors restChip_;
  ChipColors hotChip_;
  friend class Viewer;
};

// The single hint window, made on first use; it lives until the panes shut down, before the
// application object goes.
TreeEditorHint* GetTreeEditorHint();
bool HasTreeEditorHint();
void DestroyTreeEditorHint();

}  // namespace Kestrin
