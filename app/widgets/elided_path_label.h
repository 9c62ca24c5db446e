// A file path shown on one line: elided in the middle to the label's width, so both the start of
// the path and its last folder or file name stay readable, with the whole path as the tooltip
// (which screen readers give as the label's description).
#pragma once

#include <QLabel>
#include <QString>

namespace Kestrin {

class ElidedPathLabel : public QLabel {
 public:
  explicit ElidedPathLabel(QWidget* parent = nullptr);

  void SetPath(const QString& path);
  QString GetPath() const { return path_; }

  // Asks for the whole path's width up to a limit, and for almost nothing at least: a long path
  // never widens its form beyond that limit.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowElided();

  QString path_;
};

}  // namespace Kestrin
