#pragma once
// The text buttons along the bottom of the user forms' dialogs (the user,
// password, access definition and condition dialogs, the group rights
// dialog): a tool button showing its text only, named for the form's
// Button(name) look-up and its tests, at least minWidth wide (0: as wide as
// its text), added to the row.

#include <QString>

class QBoxLayout;
class QToolButton;
class QWidget;

namespace DialogButtons {

QToolButton* Add(QWidget* owner, QBoxLayout* row, const QString& text, const char* name, int minWidth = 72);

} // namespace DialogButtons
