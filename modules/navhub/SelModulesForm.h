#pragma once
// The module picker of the node editor: a searchable list of the module
// table (SYS_SMModules) without the internal modules (InnerUse = 0),
// ordered by MCode. The search field looks for a text as the start of the
// module code, anywhere in the description and the two search texts, and
// as the whole library file name; the find button opens the filter dialog
// of the base. "选择" (or a double-click) takes the focused row's MCode as
// KeyValue and closes with OK; an empty list closes as cancelled.
//
// Widget names: "lbTitle", "edValue", "btnFind", "grdData"/"tvData",
// "btnSelect", "btnCancel". The list is cdsData.

#include "framework/QXDialogForms.h"

namespace platform::ui {
class TextEdit;
}

class TSelModulesForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TSelModulesForm(QWidget* parent = nullptr);

    platform::ClientDataSet* Modules() const { return m_list; }
    // The search condition of a typed text (quotes doubled); empty for an
    // empty text.
    static QString SearchCondition(const QString& text);
    // Takes the search field's text as the search condition and reloads
    // (nothing when an empty text finds the condition already clear).
    void Search();
    // Shows text in the search field (without searching) and sets the
    // search condition; a loaded list is read again with it.
    void SetSearch(const QString& text, const QString& condition);
    void Choose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::ClientDataSet* m_list = nullptr;
    platform::ui::TextEdit* m_value = nullptr;
};
