#pragma once
// TLedgerRunForm: the list form both period-end runs share (the recurring
// voucher run and the reversal run). A browse form over the due rows with a
// selection column, a search box, the row limit and the buttons
// "查阅…", the four arrows and "执行". The run makes one voucher for each
// selected row and writes the row's own marks back, all in one server
// transaction:
//
//   1. the question; nothing on an empty list;
//   2. today's period (the session date): missing or closed stops with the
//      run's message before anything is sent;
//   3. in the transaction, the option row is locked (the no-op UPDATE of
//      T0100000 every posting, close and period-end run takes first) and
//      today's period read again: closed meanwhile, the run stops;
//   4. the selected rows are read again from their table; a row another
//      session changed or ran since the list was loaded stops the run;
//   5. one voucher per row (LedgerRunVoucher), then the rows' marks applied
//      with their old values in the where-clause; commit; reload.
//   Any failure rolls everything back, gives the list its rows and
//   selection back and shows the text in a warning box.
//
// The list itself is never sent: its selection and the approval columns
// are the user's choices for the run. The two runs give the provider, the
// columns, the search, the per-row voucher and the marks.

#include "framework/QXBrowseForm.h"
#include "modules/ledgerruns/LedgerRunVoucher.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QLineEdit;
class QSpinBox;
class QWidget;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridStyle;
class GridView;
} // namespace platform::ui

class TLedgerRunForm : public TChildBrowseForm {
    Q_OBJECT
public:
    // What a run is made of.
    struct Column {
        const char* field;
        const char* caption;
        int width;
    };
    struct Kind {
        int objType = 0;
        QString name;              // object name of the form
        QString title;             // "经常性记账" / "冲销凭证"
        QString listProvider;      // the list's (and the marks') provider
        QString linesProvider;     // the source lines' provider
        QString selectField;       // SelectTag / Reverse
        QString fixedWhere;
        QString fixedOrder;
        QString searchLabel;       // before edValue
        QString showCaption;       // btnShow
        QString showHint;
        QString question;
        bool sourceButton = false; // btnShowRef "原始凭证"
        QList<Column> columns;
        QStringList editable;      // columns the user may change (besides selectField)
        std::function<QString(const QString&)> search;
    };

    TLedgerRunForm(const Kind& kind, QWidget* parent);
    ~TLedgerRunForm() override;

    // ---- bases
    void PrepareModule(bool& canShow) override;
    // Reloads an open list, except right after the form opened a document.
    void ShowModule(bool& canShow) override;
    void UpdateState() override;
    void UpdateShellActions() override;
    void AfterLoadData() override;
    void CloseQuery(bool& canClose) override;

    // ---- commands
    void btnRunClick();
    void btnShowClick();
    void btnShowRefClick();
    void btnSelectAllClick();
    void btnUnSelectAllClick();
    void edTopChanged();
    void edValueValidate();

    // Whether list row (0-based) is selected for the run.
    bool RowSelected(int row);
    bool HasRows() const;
    // The run's level on its object type (CheckRight): 1 full, 2 draft.
    int RunLevel() const { return m_level; }

    // Today's period for a run, or the run's error text (stop).
    struct Period {
        int periodID = 0;
        QString stop;
    };
    Period PeriodOf(const QDate& day);

    // ---- widgets
    QWidget* pnlTool = nullptr;
    QWidget* pnlSelect = nullptr;       // holds the select buttons; hidden
    TQXSpeedButton* btnShow = nullptr;
    TQXSpeedButton* btnShowRef = nullptr;   // reversal only
    TQXSpeedButton* btnRun = nullptr;
    TQXSpeedButton* btnSelectAll = nullptr;
    TQXSpeedButton* btnUnSelectAll = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* cxgData = nullptr;

    // ---- datasets
    platform::ClientDataSet* cdsData = nullptr;     // the due rows
    platform::ClientDataSet* cdsEntry = nullptr;    // the new voucher's header
    platform::ClientDataSet* cdsItem = nullptr;     // its lines
    platform::ClientDataSet* cdsSItem = nullptr;    // the source lines
    platform::ClientDataSet* cdsMarks = nullptr;    // the selected rows read again
    platform::ClientDataSet* cdsPublic = nullptr;   // periods

protected:
    // A stored row (current row of cdsMarks) that no longer is what the list
    // showed (row of cdsData): the text that stops the run, else empty.
    virtual QString ChangedSinceLoad(platform::ClientDataSet& list, platform::ClientDataSet& stored) = 0;
    // Makes the voucher of the current list row (its source lines are in
    // cdsSItem) and writes the stored row's marks (cdsMarks in edit).
    virtual void RunRow(platform::ClientDataSet& list, platform::ClientDataSet& stored, ledgerruns::VoucherWriter& writer,
                        const ledgerruns::VoucherPlan& base) = 0;
    // After every load (the recurring run selects every row).
    virtual void Loaded() {}
    // Column visibility after the rights are known.
    virtual void ApplyRights() {}

    const Kind m_kind;

private:
    void BuildToolbar();
    void BuildGrid();
    void SetAllSelected(bool on);
    void Guarded(const std::function<void()>& action);
    void OpenFocused(const char* typeField, const char* entryField);
    void Run(const QDate& today, int periodID);
    platform::ui::GridStyle* RowStyle(int row) const;

    int m_level = 0;
    bool m_skipShowReload = false;
    bool m_selecting = false;
    platform::ui::GridStyle* m_bold = nullptr;
};
