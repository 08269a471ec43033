#pragma once
// A picture cell: shows its picture as large as it fits by whole device
// pixels per point (sharp and even at any pixel ratio), centred inside a
// single-line border, and reports clicks.

#include <QFrame>
#include <QImage>

namespace mokorin::ui {

class PictureCell : public QFrame {
    Q_OBJECT
  public:
    explicit PictureCell(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
};

} // namespace mokorin::ui
