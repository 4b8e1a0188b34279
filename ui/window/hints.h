#pragma once

class QString;
class QWidget;

// Gives a control its hint: the tooltip, and what a screen reader says of it. A control that
// shows no text of its own (a slider, a field, the spin arrows, a panel) is also named by it.
void setHint(QWidget *widget, const QString &hint);

// Lets presses on a caption through to the control it is drawn over (a row's caption over
// its slider's thumb), while a pointer resting on the caption still shows the caption's
// hint. Call once per caption, after its siblings exist.
void letPressesThrough(QWidget *caption);

// Shows the window's hints whenever any window of the program is active, not only while
// this one is: the main window keeps the keyboard while the sample window is shown beside it.
void showHintsWhileProgramActive(QWidget *window);
