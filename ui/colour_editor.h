#pragma once

// What the sample window asks of the window where the colour is edited, when the user
// selects the other of its two targets: the target's colour becomes the edited one.
class ColourEditor {
public:
  virtual ~ColourEditor() = default;

  // Makes (r, g, b) the current colour and shows it, in the sample window too (its
  // applySampleColour paints the selected target).
  virtual void setColour(int r, int g, int b) = 0;
  // The gamma setting the colours are painted under, 10..22.
  virtual int gamma() const = 0;

protected:
  ColourEditor() = default;
  ColourEditor(const ColourEditor &) = default;
  ColourEditor &operator=(const ColourEditor &) = default;
};
