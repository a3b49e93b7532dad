#pragma once
// TKeyFindForm: a finder of documents by their DocEntry over its list
// cdsData (grid view tvData, search box edValue). Showing clears the chosen
// value, loads the list and focuses the grid; the search box's text gives
// the search condition (SearchFor) that replaces WhereText, and the list
// loads again (nothing when text and condition are both empty); OK closes
// an empty list with Cancel, else KeyValue := the row's DocEntry and OK.

#include "framework/QXDialogForms.h"

class QLineEdit;

class TKeyFindForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TKeyFindForm(QWidget* parent = nullptr) : TDocFindForm(parent) {}

    void Search();
    void Choose();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLineEdit* edValue = nullptr;

protected:
    // The search box edValue (width 200) after its label in row; Enter
    // runs Search, a failure is shown.
    void AddSearchBox(class QHBoxLayout* row, const QString& label);
    // The search condition of a typed text; empty for an empty text.
    virtual QString SearchFor(const QString& text) const = 0;
    void showEvent(QShowEvent* event) override;
};
