#pragma once
// TFinFindForm: what the voucher desk's two pick lists (the voucher finder
// and the template finder) share on the lookup base: the caption "从清单选择",
// the title label, the search box edValue (label "查找(&B) - ") with the
// find button beside it (the base's filter dialog), the list cdsData on the
// dialog's provider in a read-only grid keyed by DocEntry, and "选择" /
// "取消". Each dialog adds its own boxes into the top row (top) and its own
// search (Search, run when the box is validated: Enter, or leaving it after
// a change).

#include "framework/QXDialogForms.h"

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class TQXBitBtn;

class TFinFindForm : public TDocFindForm {
    Q_OBJECT
public:
    // OK: an empty list closes with Cancel, else KeyValue := DocEntry and OK.
    void Choose();
    // The search box's validation.
    virtual void Search() = 0;

    // The session's amount format without a minus sign in either section
    // (CURFORMAT's first section, else CURDIGIT fixed decimals).
    static QString UnsignedAmountFormat();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbTitle = nullptr;
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnFind = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    struct Column {
        const char* field;
        QString caption;
        int width;
        bool visible;
    };
    TFinFindForm(const QString& objectName, const QString& title, const QString& provider,
                 std::initializer_list<Column> columns, QWidget* parent);

    // Runs an action of the user, showing its error.
    void Run(const std::function<void()>& action);
    // Clears the chosen value, loads the list and focuses the grid.
    void showEvent(QShowEvent* event) override;

    QHBoxLayout* top = nullptr;   // title, the dialog's own boxes, then the search box
};
