#pragma once
// The formula editors of one report item for one value column, in memory,
// for the item editor (which saves them): TFinGLRTempForAcctForm
// (" 财务报表项：汇总科目指定", account rows: operator, value type,
// account) and TFinGLRTempForSumForm (" 财务报表项：小计项指定",
// subtotal rows: operator, item). One engine, TStatementFormulaForm, with
// the two kinds' differences as parameters.
//
// The editor works on a copy of the item's whole formula set (change log
// included) filtered to the column. The grid shows the column's lines
// (rows with an IDNum), then the next line (IDNum = lines + 1, the default
// operator and value type), then blank rows up to the grid's height. A
// term given to the next line makes it a line and opens the following
// row as the next line; clearing the last line turns it back into the
// next line; clearing any earlier line is refused. "导入…" copies the
// lines of another column; "确认" drops rows without a term, numbers the
// kept rows without IDNum by their place and hands the whole copy back.
//
// RowID, with IDNum the key of a formula row, continues from the highest
// RowID of the column (at least its row count), so a new row never takes
// the key of a row that stays.

#include "framework/QXDialogForms.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridView;
} // namespace ui
} // namespace platform

class TSelAccountingForm;
class TFinGLRTempForAcctSelForm;

namespace statementbook {

// One row of a template's value-column table (TempValueCaption), up to the
// first row without a column number.
struct ValueColumn {
    int colNum = 0;
    QString caption;
    QString valueSource;
    QString valueDefault;
};
QList<ValueColumn> ValueColumns(const QString& packet);

struct PickResult;

} // namespace statementbook

class TStatementFormulaForm : public TFindDialogForm {
    Q_OBJECT
public:
    enum class Kind { Account, Subtotal };
    TStatementFormulaForm(Kind kind, QWidget* parent);
    ~TStatementFormulaForm() override;

    // Inputs of a showing.
    int ColNum = 1;
    int TempType = 1;
    int TempID = 0;
    int ItemID = -1;
    QString ValueCaption;          // the value-column packet
    QString DefaultValueType;      // account editor: for new rows
    platform::ClientDataSet* ItemSet = nullptr;   // the item's formula rows
    // Account editor: the edited item's record, whose Const, ConstValue1
    // and ConstValue2 take the picker's constant sums on "确认".
    platform::ClientDataSet* ItemRecord = nullptr;

    // Copies the set, fills the grid; the title line is set by the caller.
    void Open(const QString& titleLine);

    // The term of the current row: an account code (account editor; the
    // first account whose code begins with it) or an item id (subtotal
    // editor; 0 clears). Answers the refusal's text, empty when taken.
    QString EnterAccount(const QString& text);
    QString EnterItem(int sumItemID);
    // "导入" + caption: the lines of another column of the item.
    void ImportColumn(int fromColumn);
    // "导入其它报表项目": the picker's result as this column's lines; its
    // constant sums are added to the item's constants on "确认" ("取消"
    // leaves the item as it was).
    void ImportPicked(const statementbook::PickResult& picked);
    // "确认": the rows kept, numbered and handed back.
    void Confirm();

    int Lines() const { return m_lines; }
    int RowsThatFit() const { return m_fit; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsItems = nullptr;      // subtotal editor's item list
    platform::ClientDataSet* cdsValueType = nullptr;  // account editor's value types
    platform::ClientDataSet* cdsSumType = nullptr;
    QLineEdit* lbTitle = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QToolButton* btnImport = nullptr;   // "导入" + caption, a menu of the other columns
    QMenu* pmImport = nullptr;
    QPushButton* btnOther = nullptr;    // account editor: "导入其它报表项目"
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The account picker (Part of the pickers: any account); tests replace
    // it. Answers false when nothing was chosen, else the AcctID.
    std::function<int()> PickAccount;
    // The item picker; tests replace it.
    std::function<bool(TFinGLRTempForAcctSelForm&)> RunPicker;
    TFinGLRTempForAcctSelForm* Picker();

protected:
    Kind m_kind;

private:
    bool HasTerm() const;
    bool IsLineRow() const;
    void AttachFields();
    void NewRow();
    void ClearLine(bool idToo);
    void WriteAccount(const platform::ClientDataSet& account);
    void TermTaken();
    void TermCleared();
    void Deferred(const std::function<void()>& step);
    void KeepOnLines();
    void CopyLines(const QList<QList<platform::Variant>>& lines, const QStringList& fields);
    void BuildImportMenu();
    int CountFit();
    QStringList TermFields() const;

    platform::Bookmark m_lastLine;
    platform::Decimal m_const1, m_const2;   // the picker's sums, for "确认"
    bool m_constPicked = false;
    int m_lines = 0;
    int m_fit = 10;
    int m_counter = 0;
    QString m_sumType = QStringLiteral("+");
    QString m_valueType = QStringLiteral("Y");
    bool m_busy = false;
    bool m_inCell = false;
    TSelAccountingForm* m_accountPicker = nullptr;
    TFinGLRTempForAcctSelForm* m_picker = nullptr;
    platform::ClientDataSet* m_lookup = nullptr;
};

class TFinGLRTempForAcctForm : public TStatementFormulaForm {
    Q_OBJECT
public:
    explicit TFinGLRTempForAcctForm(QWidget* parent = nullptr);
};

class TFinGLRTempForSumForm : public TStatementFormulaForm {
    Q_OBJECT
public:
    explicit TFinGLRTempForSumForm(QWidget* parent = nullptr);
};
