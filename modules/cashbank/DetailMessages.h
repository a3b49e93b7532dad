#pragma once
// Message boxes that keep a long detail text (a server's failure text, a
// list of problem rows) folded away behind "显示详细": one dialog with the
// kind as a parameter, warning (TWarningExInfoFrom, "警告信息") and
// information (TInformationExFrom, "提示信息"). The detail memo is
// read-only; unfolding grows the window from 145 to 404 pixels about its
// middle (it moves up by 125), folding undoes it.

#include "controls/forms/QXFrame.h"

class QLabel;
class QPlainTextEdit;
class TQXBitBtn;

class TDetailMessageDialog : public TQXCustomForm {
    Q_OBJECT
public:
    enum class Kind { Warning, Information };
    TDetailMessageDialog(Kind kind, QWidget* parent = nullptr);

    static constexpr int FoldedHeight = 145;
    static constexpr int UnfoldedHeight = 404;
    static constexpr int Shift = 125;

    QLabel* lbInfo = nullptr;
    TQXBitBtn* btnYes = nullptr;
    TQXBitBtn* QXBitBtn1 = nullptr;   // "显示详细" / "隐藏详细"
    QPlainTextEdit* edMemo = nullptr;

    // Folds or unfolds the detail memo.
    void QXBitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

class TWarningExInfoFrom : public TDetailMessageDialog {
    Q_OBJECT
public:
    explicit TWarningExInfoFrom(QWidget* parent = nullptr) : TDetailMessageDialog(Kind::Warning, parent) {}
};

class TInformationExFrom : public TDetailMessageDialog {
    Q_OBJECT
public:
    explicit TInformationExFrom(QWidget* parent = nullptr) : TDetailMessageDialog(Kind::Information, parent) {}
};

namespace cashbank {

// Show the dialog modally over the application's main window with the
// message and the detail text, then free it.
void ShowWarningDetail(const QString& message, const QString& detail);
void ShowInformationDetail(const QString& message, const QString& detail);

} // namespace cashbank
