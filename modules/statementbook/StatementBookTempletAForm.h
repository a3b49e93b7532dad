#pragma once
// The header editors of a statement template, both "编辑" dialogs:
//
// TStatementBookTempletAForm edits the current row of the template list's
// set (in insert or edit): "报表类别" (read-only), "报表名称", "报表每栏取值
// 列数" and the value-column table (10 rows; rows 1 to the count are the
// value columns, the rest carry only RowID and cannot take the focus).
// A stored count 0 is read as 2 and written into the row. The count may
// not drop below the count the dialog opened with nor exceed 10; a valid
// count renumbers rows 1 … n with constant source "L" and default value
// type "Y" and clears the rest. "保存(&S)" refuses an empty name, else
// writes the table as a packet into TempValueCaption and returns OK.
//
// TStatementBookTempletCoteForm edits the 15 column-group captions
// (TempCoteCaption): an empty table starts with row 1 "项目"/"行号" and
// rows 2 to 15 numbered; "确认" returns OK and the header editor writes
// the packet into the row (the list sends it with the header).

#include "framework/QXDialogForms.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform::ui {
class GridView;
}

class TStatementBookTempletCoteForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TStatementBookTempletCoteForm(QWidget* parent = nullptr);
    // Loads the packet (empty: a new table) and fills it to 15 rows.
    void Load(const QString& packet);
    QString Packet() const;

    platform::ClientDataSet* cdsCaption = nullptr;
    platform::ui::GridView* tvCaption = nullptr;
};

class TStatementBookTempletAForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TStatementBookTempletAForm(QWidget* parent = nullptr);

    // The template row (the set's current record, in insert or edit) and
    // the title line; then Open fills the controls from it.
    void Bind(platform::ClientDataSet* templates, const QString& titleLine);
    void Open();
    // The refusal text of a count (empty: taken and applied).
    QString SetValueCount(int count);
    // "保存(&S)": false (after the warning) when the name is empty.
    bool Save();
    // "定义栏标题": the column-group editor over TempCoteCaption.
    void EditGroups();
    // Runs the column-group editor; tests replace it.
    std::function<bool(TStatementBookTempletCoteForm&)> RunCoteForm;
    TStatementBookTempletCoteForm* CoteForm();

    static QString CountRefusal(int count, int opened);
    // The value-column table's fields (empty table).
    static void MakeValueTable(platform::ClientDataSet& table);

    platform::ClientDataSet* cdsValueCaption = nullptr;
    platform::ClientDataSet* cdsValueSource = nullptr;
    platform::ClientDataSet* cdsConstSource = nullptr;
    platform::ClientDataSet* cdsValueType = nullptr;
    QComboBox* edTempType = nullptr;
    QLineEdit* edTempDesc = nullptr;
    QSpinBox* edValueCount = nullptr;
    platform::ui::GridView* tvValue = nullptr;
    QPushButton* btnCote = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QLineEdit* lbTitle = nullptr;

private:
    platform::ClientDataSet* m_templates = nullptr;
    TStatementBookTempletCoteForm* m_cote = nullptr;
    int m_openedCount = 1;
    bool m_filling = false;
};
