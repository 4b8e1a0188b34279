#pragma once

class QString;
class QWidget;

// Gives a control its hint: the tooltip, and what a screen reader says of it. A control that
// shows no text of its own (a slider, a field, the spin arrows, a panel) is also named by it.
void SetHint(QWidget *widget, const QString &hint);
