#pragma once
// TGLBookForm: the base of the GL books and tables (general ledger,
// detailed ledger and the balance tables). A list form whose query frame
// sits in the top panel plNote and whose result is a session temporary
// table that the book's batches build and its provider reads.
//
// What the base gives a book:
// - the components: plNote (the frame's panel), lbTopSplitter with the
//   filter-bar buttons btnShowIfBar/btnHideIfBar at its top edge, the grid
//   cxgData with its banded view grdData on cdsData, the option panel plCK,
//   the navigation buttons sbFrist/sbPrior/sbNext/sbLast, cdsOpenWhere (the
//   copy of the condition record of the last load, handed on by linked
//   openings and printing), cdsPrint (the rows handed to printing) and
//   Timer (200 ms, the debounced state update);
// - Batches(): the batch runner of the book (BookBatch.h), whose memo keeps
//   the texts of the last load;
// - RunGuardedLoad: the load guard. The body (resolve periods, drop the
//   book's tables, run the batches, LoadList) runs with the wait cursor, the
//   grid's drawing and the list's controls suspended and, for batches and
//   provider read together, in one server read snapshot, so a voucher
//   posted by another session in between is not counted twice. The final
//   part always runs: controls and drawing back, cdsOpenWhere := the
//   condition record, wait ended. A load that fails shows its message and
//   leaves the list EMPTY: no row of an earlier load stays to be printed
//   or opened under the new conditions.
// - the debounced UpdateState: a single move of the list updates the
//   book's buttons at once, a run of moves once 200 ms after the last;
// - the filter bar: FilterBarPanels (plNote by default) hidden and shown
//   with the buttons;
// - BindOption: an option box of plCK bound to a field of the condition
//   record; a click posts and reloads, except while Querying (a book that
//   sets Querying at creation ignores clicks before its first load);
// - OpenLinked: another book opened with the condition record of the last
//   load, the focused row's fields set into it;
// - PrintHandOver: the rows, the conditions and the key field handed to
//   the printing module "PRTB" as a job of one group (BookPrintJob.h, which
//   also runs the batch print of many accounts);
// - ShowFixSetup: the column set-up with fixed left columns;
// - UpdateShellActions disables "DataFind" and "sbSortBy"; SortBy does
//   nothing.
//
// A book's LoadData override calls RunGuardedLoad with its cycle and, in
// it, LoadList for the provider read; its PrepareModule creates its frame
// in plNote and then calls PrepareBook. The access level 0 of the book's
// object type gives an empty list (the browse form's "-1=1").

#include "framework/QXBrowseForm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QFrame;
class QColor;
class QHBoxLayout;
class QLabel;
class QTimer;
class QWidget;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class BandedGridView;
class CheckBox;
class Grid;
} // namespace platform::ui

namespace BookBatch {
class BatchRunner;
}

class TGLBookForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TGLBookForm(QWidget* parent = nullptr);
    ~TGLBookForm() override;

    // ---- the shared steps

    // The batch runner of the book (made with the form, on the plug-in's
    // server); tests may replace it with SetBatchRunner.
    BookBatch::BatchRunner& Batches();
    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner);

    // The load guard (see the header comment). A failure of body is shown
    // in the client's error dialog and not raised; returns true when body ran
    // through. Nothing runs before PrepareBook bound the condition record.
    // Querying is set during the run and cleared after it in every case.
    bool RunGuardedLoad(const std::function<void()>& body);
    // The browse form's load of the list (FixedWhereText, WhereText,
    // TopCount, order) without a second drawing suspension: for bodies of
    // RunGuardedLoad and for the first, empty open.
    void LoadList();
    // Empties the list, keeping its fields (the grid keeps its columns).
    void ClearList();

    // The preparation shared by the books, after the book made its frame in
    // plNote: binds the condition record (the option boxes, WhereDataSet,
    // cdsOpenWhere), sets the fixed condition neverTrue so the first open
    // returns no rows, runs the browse form's preparation, runs
    // emptyResult (the book's batches that make its result table, empty:
    // the provider reads a session table that no load has made yet), opens
    // the empty list (columns, saved layout) and shows prompt as the no-data
    // hint. The first ShowModule then keeps that list (AutoRefresh cleared
    // once); later shows reload through the book's LoadData. Errors go to
    // the caller.
    void PrepareBook(bool& canShow, platform::ClientDataSet* conditionRecord, const QString& prompt,
                     const std::function<void(BookBatch::BatchRunner&)>& emptyResult,
                     const QString& neverTrue = QStringLiteral("-1=1"));
    platform::ClientDataSet* ConditionRecord() const { return m_condition; }

    // Binds an option box to a boolean field of the condition record (now,
    // or when PrepareBook binds the record): the box shows the field; a
    // click writes and posts it and starts LoadData(true) unless Querying.
    void BindOption(platform::ui::CheckBox* box, const QString& field);
    // A new option box of plCK (left of the navigation buttons), bound.
    platform::ui::CheckBox* AddOption(const QString& name, const QString& caption, const QString& field);

    // Opens moduleCode with the record of the last load: cdsOpenWhere edited
    // by setFields, posted and merged, then OpenModule(moduleCode, own
    // handle, "O:" + tag, its XML text, tag). Wait and shell lock around it,
    // undone also on an error (which goes to the caller). Returns the
    // handle OpenModule gave.
    int OpenLinked(const QString& moduleCode, const QString& tag,
                   const std::function<void(platform::ClientDataSet& openWhere)>& setFields);

    // cdsData into cdsPrint (every field writable; PrintAcctName and
    // PrintAcctCode from cdsOpenWhere's BeginAcctName/BeginAcctCode,
    // PrintGroup and DocEntry 1 where cdsPrint has them), then OpenModule
    // "PRTB" (own handle, "O", objType, caption); a handle of 0 or less
    // stops there. Else cdsPrint as "DATA", cdsOpenWhere as "WHERE" (kind
    // "D") and keyField as "KeyFieldName" (kind "R"). Returns the handle.
    int PrintHandOver(int objType, const QString& caption, const QString& keyField = QStringLiteral("RowID"));
    // The hand-over of a print job (BookPrintJob.h): OpenModule "PRTB" (own
    // handle, "O", objType, caption); a handle of 0 or less hands nothing.
    // Else cdsPrint as "DATA", where (when open) as "WHERE", both without
    // change log, and keyField as "KeyFieldName". Returns the handle (0
    // without a shell).
    // printPacket, when given, is cdsPrint's packet encoded beforehand
    // (PrintPacket; cdsPrint unchanged since).
    int HandOverPrint(int objType, const QString& caption, platform::ClientDataSet* where, const QString& keyField,
                      const platform::Variant* printPacket = nullptr);

    // The column set-up: the framework's set-up in design mode (session
    // value "DesignModule"), else TBrowseSetupFixForm for cdsData and
    // grdData with the provider name and LayoutNo; after OK the grid is
    // laid out again and, when its "更新配置" box is checked, the layout
    // saved.
    void ShowFixSetup();
    // After a change of the columns: Relayout(0) and the grid fitted to
    // whole rows.
    void RelayoutGrid();

    // ---- filter bar
    // The panels the filter-bar buttons hide and show (plNote by default).
    QList<QWidget*> FilterBarPanels;
    void HideFilterBar();
    void ShowFilterBar();

    // ---- overrides
    // Nothing before PrepareBook bound the condition record (no frame yet);
    // then the browse form's load. Books override it with their cycle.
    void LoadData(bool reload) override;
    // Disables the shell actions "DataFind" and "sbSortBy" after the base's.
    void UpdateShellActions() override;
    // The books keep their own order: the shell's sort does nothing.
    void SortBy() override;

    // ---- state
    // True while a load runs; a book may set it at creation so that option
    // clicks before its first load start nothing.
    bool Querying = false;
    // The printing mark of a batch print (BookPrintJob.h): while it is set
    // the list's scroll handler does nothing.
    bool BatchPrinting = false;
    // Runs of UpdateState since creation (the debounce's count, for tests).
    int StateUpdates() const { return m_stateUpdates; }

    // ---- components
    QFrame* plNote = nullptr;
    QLabel* lbTopSplitter = nullptr;
    TQXSpeedButton* btnShowIfBar = nullptr;
    TQXSpeedButton* btnHideIfBar = nullptr;
    platform::ui::Grid* cxgData = nullptr;
    platform::ui::BandedGridView* grdData = nullptr;
    QFrame* plCK = nullptr;
    TQXSpeedButton* sbFrist = nullptr;
    TQXSpeedButton* sbPrior = nullptr;
    TQXSpeedButton* sbNext = nullptr;
    TQXSpeedButton* sbLast = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsOpenWhere = nullptr;
    platform::ClientDataSet* cdsPrint = nullptr;
    QTimer* Timer = nullptr;

protected:
    // A double click on a row of the grid: the book's main linked opening
    // (nothing in the base).
    virtual void GridDoubleClick();
    // The opening of a book's pass after a read (its AfterLoadData): false,
    // and nothing done, while cdsData is closed; else, with writable, every
    // field of cdsData writable (the pass writes names and totals into the
    // read fields), then the book's display texts.
    bool OpenReadList(bool writable);
    // The book's display texts on the fields of cdsData (nothing in the base).
    virtual void InstallDisplayTexts();
    // The result table goes with the form (its destructor): runs dropText;
    // a failure (no session any more) is of no matter there.
    void DropResultTable(const QString& dropText);
    // The debounce: called on every AfterScroll of cdsData.
    void DataScrolled();
    void TimerTimer();
    // Counts, then the book's UpdateState.
    void RunStateUpdate();
    // The condition record's current values into cdsOpenWhere (its edit
    // posted, change log merged, packet copied).
    void RefreshOpenWhere();
    // A drill-down button (64 x 22, disabled until the book's UpdateState
    // enables it) inserted into row before its last item (the navigation).
    TQXSpeedButton* AddDrillButton(QHBoxLayout* row, const char* name, const QString& caption, const QString& hint);
    // Opens the document of the current row: the module of its typeField
    // (an object type) with its entryField as the DocEntry; beforeOpen runs
    // once a module is found. False, and nothing done, without rows or a module.
    bool OpenRowDocument(const char* typeField, const char* entryField, const std::function<void()>& beforeOpen = {});
    // The text colour of the rows the book adds (totals, openings), by the
    // text of their field; the focused row keeps the window's colours.
    void ColourRowsByText(const QString& field, QList<QPair<QString, QColor>> colours);

private:
    void BuildComponents();
    void SetFilterBar(bool shown);

    struct Option {
        platform::ui::CheckBox* box;
        QString field;
    };
    void BindNow(const Option& option);

    std::unique_ptr<BookBatch::BatchRunner> m_batches;
    QList<Option> m_options;
    platform::ClientDataSet* m_condition = nullptr;
    bool m_filterBarShown = true;
    int m_stateUpdates = 0;
};
