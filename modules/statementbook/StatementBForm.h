#pragma once
// The four statement forms ("资产负债表" 2091, "利润表" 2092, "利润分配表"
// 2093, "财务其它报表" 2095): one body on the book base, the four classes
// below naming their kind (StatementBatches::Info: caption, object type,
// statement table and provider, the empty table; the balance sheet's empty
// NullStr column behind a one-group template; columns dragged by their
// headers on the profit and the other statements; the profit statement's
// information before a failing movement batch).
//
// A computation (LoadData, on the frame's refresh and when the form opens):
// nothing without a template; else, inside one read snapshot, the frame's
// periods, the caption tables, the statement table laid out
// (StatementBatches::LayoutText; an empty table for a template without
// groups), the value sets the template uses (its value sources and the
// value types of its account formula rows decide; StatementBatches::Plan),
// each fetched right after its batch, the evaluation in memory
// (StatementEval), the values written back in one batch of UPDATEs by
// RowID, and the statement table read. A failure shows its message; the
// statement shown before stays (its rows stay in cdsData, the server's
// table comes back with the snapshot's roll-back). Items a subtotal cycle
// leaves keep their first-pass values, and one information names them.
//
// The grid: per column group its item, line-number and value columns
// (hidden internal columns of item id, level, leaf and subtotal flag),
// captions from the template's caption tables (their foreign forms with
// "项目名称显示为外文"), "项目"/"行号" where a group has no caption row,
// a group's line numbers hidden by HideRN; groups 1 to 9 coloured (olive
// subtotals, navy headings lighter by level), from 10 on not.
//
// The tax file ("导出网上报税文件"): per row and group with a line number
// one line: the line number, then "," and each value of the group as plain
// decimal text (no group separators; empty for NULL), CRLF, ASCII, written
// whole through QSaveFile.

#include "ledger/StatementBatches.h"
#include "ledger/StatementEval.h"
#include "modules/bookbase/GLBookForm.h"

#include <QHash>
#include <QStringList>
#include <functional>

class TStatementIfDBFrame;

namespace platform::ui {
class GridBand;
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TStatementBForm : public TGLBookForm {
    Q_OBJECT
public:
    TStatementBForm(StatementBatches::Kind kind, QWidget* parent = nullptr);
    ~TStatementBForm() override;

    StatementBatches::Kind Kind() const { return m_kind; }

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;

    // The tax file's text of the rows shown (see the header).
    QByteArray TaxFileText() const;
    // Asks for the file (AskFileName, proposing the name) and writes it.
    void ExportTaxFile();
    // The name proposed: organisation " - " year "年" end period "月 - " template.
    QString TaxFileName() const;
    // The save dialog; tests replace it (an empty answer cancels).
    std::function<QString(const QString& proposed)> AskFileName;

    // The column of a field (nullptr when the grid has none).
    platform::ui::GridColumn* Column(const QString& field) const;
    // The colour a cell of group's columns is drawn in on a row (invalid:
    // the grid's own).
    QColor CellColour(int row, int group) const;

    TStatementIfDBFrame* QueryFrame = nullptr;
    // The caption tables of the last computation.
    platform::ClientDataSet* cdsDefValuesCol = nullptr;
    platform::ClientDataSet* cdsCoteDefault = nullptr;
    // Template rows of the last computation.
    platform::ClientDataSet* cdsLine = nullptr;
    platform::ClientDataSet* cdsForAcct = nullptr;
    platform::ClientDataSet* cdsForSUM = nullptr;
    platform::ClientDataSet* cdsForConst = nullptr;
    platform::ClientDataSet* cdsForConstPrior = nullptr;
    // The value sets by name ("cdsValue", "cdsSY", …), open when built.
    platform::ClientDataSet* ValueSet(StatementBatches::Set set) const;

    // The items the last computation's subtotal passes left.
    QList<int> UnresolvedItems;

private:
    void Compute();
    StatementEval::ValueSets ReadValueSets() const;
    void OpenTemplateRows(int templateID);
    void BuildColumns();
    platform::ui::GridColumn* AddColumn(const QString& field, const QString& caption, int width, bool visible,
                                        int group);
    const platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column) const;

    StatementBatches::Kind m_kind;
    QHash<int, platform::ClientDataSet*> m_sets;
    platform::ui::GridBand* m_band = nullptr;
    QHash<QString, platform::ui::GridColumn*> m_columns;
    QHash<const platform::ui::GridColumn*, int> m_columnGroup;
    platform::ui::GridStyle* m_subtotalStyle = nullptr;
    QList<platform::ui::GridStyle*> m_headingStyles;   // by level 1 … 6
    int m_groups = 0;
    int m_values = 2;
    bool m_computed = false;
};

class TFinGLBalanceSheetBForm : public TStatementBForm {
    Q_OBJECT
public:
    explicit TFinGLBalanceSheetBForm(QWidget* parent = nullptr)
        : TStatementBForm(StatementBatches::Kind::BalanceSheet, parent)
    {
    }
};
class TFinGLProfitLossBForm : public TStatementBForm {
    Q_OBJECT
public:
    explicit TFinGLProfitLossBForm(QWidget* parent = nullptr) : TStatementBForm(StatementBatches::Kind::ProfitLoss, parent) {}
};
class TFinGLProfitdDistributeBForm : public TStatementBForm {
    Q_OBJECT
public:
    explicit TFinGLProfitdDistributeBForm(QWidget* parent = nullptr)
        : TStatementBForm(StatementBatches::Kind::ProfitDistribute, parent)
    {
    }
};
class TStatementBookOtherBForm : public TStatementBForm {
    Q_OBJECT
public:
    explicit TStatementBookOtherBForm(QWidget* parent = nullptr) : TStatementBForm(StatementBatches::Kind::Other, parent) {}
};
