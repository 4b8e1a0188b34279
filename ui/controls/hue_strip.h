#pragma once

#include <QImage>
#include <QWidget>

// A guide to the hues along the hue slider: fully saturated, full-brightness colours from
// red at the left through yellow, green, cyan, blue and magenta back to red.
class HueStrip : public QWidget {
  Q_OBJECT

public:
  explicit HueStrip(QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage picture_;
};
