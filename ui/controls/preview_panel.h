#pragma once

#include <QColor>
#include <QWidget>

// The preview: the colour fills the panel and writes the word "Colour" on six fixed grounds
// (white, silver, teal, gray, navy and black), so it can be judged as a background and as
// text at once.
class PreviewPanel : public QWidget {
  Q_OBJECT

public:
  explicit PreviewPanel(QWidget *parent);

  QColor colour() const { return colour_; }
  // Repaints only when the colour differs.
  void setColour(const QColor &colour);

signals:
  void painted();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QColor colour_{Qt::black};
  QString cellText_; // translated once, not at every repaint
};
