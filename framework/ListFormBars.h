#pragma once
// The bars of the plug-ins' list forms: flat tool buttons, the guarded run
// of a button's action, the "前 n 条记录" row limit and the grid between its
// two splitter strips.

#include <QString>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TQXBitBtn;
class TQXSpeedButton;

namespace platform::ui {
class Grid;
} // namespace platform::ui

namespace ListFormBars {

// A flat tool button named name, added to layout.
QToolButton* AddToolButton(QWidget* parent, QBoxLayout* layout, const QString& text, const QString& name);

// The bottom row of a dialog: a stretch, then the buttons btnOk and
// btnCancel with their captions, added to layout.
struct DialogButtons {
    TQXBitBtn* ok;
    TQXBitBtn* cancel;
};
DialogButtons AddDialogButtons(QWidget* parent, QBoxLayout* layout, const QString& okCaption, const QString& cancelCaption);

// A speed button named name with a caption, width × 25, added to layout.
TQXSpeedButton* AddSpeedButton(QWidget* parent, QBoxLayout* layout, const char* name, const QString& caption,
                               int width = 64);

// The four arrow buttons sbFrist, sbPrior, sbNext and sbLast ("|<", "<",
// ">", ">|"), added to layout and connected to the given moves.
void AddArrowButtons(QWidget* parent, QBoxLayout* layout, const std::function<void()>& first,
                     const std::function<void()>& prior, const std::function<void()>& next,
                     const std::function<void()>& last);

// A module list form's frame: the form's own vertical layout (no margins,
// no spacing) and its toolbar plModuleToolbar (margins 4, 2) with the
// arrow buttons; the caller adds its commands to tools and the toolbar to
// layout.
struct ModuleToolbar {
    QVBoxLayout* layout;
    QWidget* toolbar;
    QHBoxLayout* tools;
};
ModuleToolbar AddModuleToolbar(QWidget* form, const std::function<void()>& first, const std::function<void()>& prior,
                               const std::function<void()>& next, const std::function<void()>& last);

// Runs an action of a control; its error goes to the error dialog of owner.
void Run(QWidget* owner, const std::function<void()>& action);

// A command of a list form: a tool button named name with its hint (none
// when empty), disabled until the form's states enable it, whose click
// runs action through Run with owner.
QToolButton* AddCommandButton(QWidget* owner, QWidget* parent, QBoxLayout* layout, const QString& text,
                              const QString& name, const QString& hint, const std::function<void()>& action);

// The row limit: 0 shows "全部记录", n shows "前 n 条记录"; named edTop.
QSpinBox* AddTopBox(QWidget* parent, QBoxLayout* layout);

// The search row of a browse: label, the search box edValue and the row
// limit edTop (with thousands separators), a strip of its own in layout.
struct SearchRow {
    QLineEdit* value = nullptr;
    QSpinBox* top = nullptr;
};
SearchRow AddSearchRow(QWidget* parent, QBoxLayout* layout, const QString& label);

// The splitter strips lbTopSplitter and lbSplitter around a grid named
// gridName that takes the stretch of layout.
platform::ui::Grid* AddSplitGrid(QWidget* parent, QBoxLayout* layout, const QString& gridName);

} // namespace ListFormBars
