#pragma once
// The record lists of the inventory records plug-in: one form engine
// (TInvRecordListForm on the query-browser layer) that each list names in a
// RecordListKind, and the seven list classes that the plug-in registers.
//
// Every list reads one provider into cdsData (key RowID) and builds only
// the condition, the row limit and the order. Its condition strip plNote
// holds "查找存货(&B) - ", the value box edValue (the kind's OR-list), the
// class tree of the stock kit (a level tree or a class tree), the row
// limit edTop ("前 n 条记录", "全部记录" for 0) and, in the lists of one site,
// the site: its caption, the name lbFTDesc ("无" for a code that names no
// site) and btnSelFT, the site picker. The value box, the class tree and
// the filter dialog share the one filter (WhereText); each replaces what
// the others set. The fixed condition (FixedWhereText) is the kind's and is
// built at every load:
//
//   Safety     PartStatus = 'AC' (after the batch has refilled
//              #TInvSafetyStorage through the report runner in one read
//              snapshot; a failing batch empties the list and raises its
//              error)
//   Caution    the site's active, stock-managed items over a maximum or
//              short of a minimum
//   WHMove     drafts never, the source and the target in the site, the
//              date range
//   FTMove     drafts never, the source or the target in the site and the
//              two sites differ, the date range
//   Count      drafts never, the site, the date range
//   DullDays   the site's rows with stock above 0 and, unless the day limit
//              is 0, unmoved for at least that many days
//
// Lists with dates carry a date frame (range kind "M" at first; its refresh
// and its range-kind changes reload); a range it refuses raises its message
// and the rows stay. A double click opens the focused line's document in
// the transfer lists and shows the item's stock (the shell's enquiry of the
// row's site and item) in the others, as does sbForWHList "仓库存量".
// Without a right on the list's object type no provider is read and the
// list is closed.

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/stockkit/StockBrowse.h"

#include <memory>
#include <span>

class QLabel;
class TDateifFrame;
class TSelFTForm;

namespace BookBatch {
class BatchRunner;
}

namespace stockarchive {

enum class ListCondition { Safety, Caution, WHMove, FTMove, Count, DullDays };

struct RecordListKind {
    const char* name;         // object name of the form
    const char* caption;      // window caption
    const char* title;        // title (after the item caption when itemTitle)
    bool itemTitle;
    int objType;
    const char* provider;
    const char* siteCaption;  // null: the list has no site
    stockkit::TreeKind tree;
    ListCondition condition;
    const char* order;
    bool allRows;             // top count 0 at preparation (else the interface's)
    bool opensDocument;       // a double click opens the line's document
    std::span<const querykit::ValueTerm> terms;
    std::span<const platform::ui::ColumnSpec> columns;
};

class TInvRecordListForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    explicit TInvRecordListForm(const RecordListKind& kind);
    ~TInvRecordListForm() override;

    // The kind's fixed condition for a site, a date condition (the lists
    // with dates) and a day limit (the slow-moving list); the site enters
    // as a quoted literal with its quotes doubled.
    static QString FixedCondition(ListCondition condition, const QString& site, const QString& dateCondition = {},
                                  int dayLimit = 0);
    // The value box's OR-list for a value.
    QString ValueText(const QString& value) const;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;

    // The site: its code and the name shown (QX_BMListPlant's FTName, "无"
    // when there is none).
    void SetSite(const QString& code);
    QString Site() const { return m_site; }
    // btnSelFT: the site picker, made at first use; OK takes its site and
    // reloads.
    void ChooseSite();
    TSelFTForm* SitePicker();
    // The slow-moving list's day limit (edDays; an emptied box is 0); it
    // takes effect at the next load.
    int DayLimit() const { return m_dayLimit; }
    void DaysValidated();

    // Handlers.
    void TopValidated();
    void ValueValidated();
    void RowDoubleClicked();

    // The report runner of the safety list's batch (tests give one that
    // fails).
    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner);

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QWidget* plNote = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    stockkit::StockBrowse* browse = nullptr;
    QWidget* plFTLabel = nullptr;
    QLabel* lbFTDesc = nullptr;
    QToolButton* btnSelFT = nullptr;
    TDateifFrame* DateFrame = nullptr;
    QSpinBox* edDays = nullptr;
    QToolButton* btnRefresh = nullptr;

private:
    BookBatch::BatchRunner& Batches();
    void BuildSafetyTable();

    const RecordListKind& m_kind;
    QString m_site;
    int m_dayLimit = 120;
    TSelFTForm* m_sitePicker = nullptr;
    std::unique_ptr<BookBatch::BatchRunner> m_batches;
};

// The kinds of the seven lists, in the plug-in's order.
extern const RecordListKind SafetyStockKind;
extern const RecordListKind FTCautionStockKind;
extern const RecordListKind WHCautionStockKind;
extern const RecordListKind StockCheckKind;
extern const RecordListKind FTMoveKind;
extern const RecordListKind WHMoveKind;
extern const RecordListKind DullDaysKind;

} // namespace stockarchive

// The seven lists: the over and short list (3551), the site and warehouse
// warning lists (3552, 3553), the count gains and losses (3561), the site
// and warehouse transfers (3562, 3563) and the slow-moving stock (3575).
class TInvSafetyStockBForm : public stockarchive::TInvRecordListForm {
    Q_OBJECT
public:
    TInvSafetyStockBForm();
};

class TInvFTCautionStockBForm : public stockarchive::TInvRecordListForm {
    Q_OBJECT
public:
    TInvFTCautionStockBForm();
};

class TInvWHCautionStockBForm : public stockarchive::TInvRecordListForm {
    Q_OBJECT
public:
    TInvWHCautionStockBForm();
};

class TInvStockCheckBForm : public stockarchive::TInvRecordListForm {
    Q_OBJECT
public:
    TInvStockCheckBForm();
};

class TInvFTMoveBForm : public stockarchive::TInvRecordListForm {
    Q_OBJECT
public:
    TInvFTMoveBForm();
};

class TInvWHMoveBForm : public stockarchive::TInvRecordListForm {
    Q_OBJECT
public:
    TInvWHMoveBForm();
};

class TInvDullDaysBForm : public stockarchive::TInvRecordListForm {
    Q_OBJECT
public:
    TInvDullDaysBForm();
};
