#pragma once
// The list of item sources of one side (SourceSide.h): TSuppSourceBForm
// (BDIS, 3611, "供应商存货") and TCustSourceBForm (SDIS, 3612, "客户存货").
// A typed text finds rows by item code, party code, class, item
// description or party name; the hidden filter buttons show the focused
// row's item group, class, party or item. "添加" and "修改" open the entry
// dialog on the party's rows, "删除" deletes the row, "失效" toggles its
// valid flag, each saved at once in one server transaction.

#include "framework/QXBrowseForm.h"
#include "modules/originsbook/SourceSide.h"

class QLineEdit;
class QSpinBox;
class QToolButton;
class TSourceEntryForm;

class TSourceListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TSourceListForm(const originsbook::SourceSide& side);
    ~TSourceListForm() override;

    void PrepareModule(bool& canShow) override;
    void Save() override;
    void Accessories() override;
    void UpdateShellActions() override;

    // The handlers of the toolbar and the condition bar.
    void AddRows();
    void EditRow();
    void DeleteRow();
    void ToggleValid();
    void Search(const QString& text);
    void ApplyTop(int count);
    // "MCa", "MCID", the party id or "PartID" of the focused row.
    void FilterBy(const QString& field);

    const originsbook::SourceSide& Side() const { return m_side; }
    TSourceEntryForm* EntryDialog() const { return m_dialog; }
    QToolButton* Button(const char* name) const;
    int Level() const { return m_level; }
    platform::ClientDataSet* cdsData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;

private:
    bool HasRows() const;
    void OpenDialog(bool newRow);
    TSourceEntryForm& Dialog();
    const originsbook::SourceSide& m_side;
    TSourceEntryForm* m_dialog = nullptr;
    int m_level = 0;
    bool m_deleting = false;
};

class TSuppSourceBForm : public TSourceListForm {
    Q_OBJECT
public:
    TSuppSourceBForm();
};

class TCustSourceBForm : public TSourceListForm {
    Q_OBJECT
public:
    TCustSourceBForm();
};

namespace originsbook {
// The text shown for a failed save: "删除记录已经被使用。" for an apply
// conflict and, when the save deleted a saved row, for a delete refused by
// a reference; any other failure, and every one in design mode, as it stands.
QString SaveFailureText(const QString& message, bool deleted);
// The session's word for items ("存货" when it has none).
QString ItemWord();
} // namespace originsbook
