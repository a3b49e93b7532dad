#pragma once
// The batch and serial ledgers' browses: one engine, told by a
// RecordLedgerKind what it lists (batches, serial numbers).
//
// TRecordDocBForm lists the batch (serial) document records of directions
// "A" and "D" and opens, for the focused one, the kind's entry dialog
// (receipts) or picker (issues) that its subclass names (EditRecord);
// "查阅单据" opens the record's document. A dialog closed without OK
// cancels the list's pending changes.
//
// TRecordFileBForm lists the batches (serial numbers) in stock and, below,
// the movements of the focused one. The movements follow the focus: the
// first move loads them at once, a quick series once more after the last
// (the reload timer's interval, 200 ms); print hands both lists to "PRTB".

#include "framework/QXBrowseForm.h"
#include "platform/ui/GridColumns.h"

#include <QHash>
#include <functional>
#include <span>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;

namespace platform::ui {
class GridStyle;
class GridView;
} // namespace platform::ui

// What a ledger lists; the two kinds are BatchLedger and SerialLedger.
struct RecordLedgerKind {
    // ---- the document browse
    int docObjType;
    const char* docCaption;      // the form's caption
    const char* docTitle;        // the module title
    const char* docProvider;
    const char* docKey;
    // The captions of the document kind and number columns.
    const char* docCaptions[2];
    // ---- the file browse
    int fileObjType;
    const char* fileCaption;
    const char* fileTitle;
    const char* fileProvider;
    const char* moveProvider;
    const char* fileOrder;
    const char* fileFilter;      // the list filter the check box removes
    const char* showAllCaption;  // that check box
    const char* allMovesCaption; // the hidden movement check box
    const char* unitField;       // BatchNo / InnerNo: what a movement follows
    const char* moveBar;         // the caption above the movements ("" none)
    const char* noMoves;         // shown when the movements are empty
    // Fields a search text must equal (beside the item code and description).
    const char* const* fileSearchEquals;
    int fileSearchCount;
    std::span<const platform::ui::ColumnSpec> fileColumns;
    std::span<const platform::ui::ColumnSpec> moveColumns;
    const char* const* moveSums;   // footer sums of the movements
    int moveSumCount;
    // The serial file greys issued numbers (OutTag).
    bool greyIssued;
};

const RecordLedgerKind& BatchLedger();
const RecordLedgerKind& SerialLedger();

// "入库" for "A", "出库" for "D", "记录" otherwise.
QString BearingText(const QString& bearing);
// "正文" for "AC", "撤销" for "CX", "关闭" for "CL", "草稿" otherwise.
QString RecordStateText(const QString& state);

class TRecordDocBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TRecordDocBForm(const RecordLedgerKind& kind);
    ~TRecordDocBForm() override;

    void PrepareModule(bool& canShow) override;
    void UpdateShellActions() override;

    // "编辑": the kind's dialog for the focused record (nothing on an empty
    // list or for a direction other than "A" and "D"); the list's pending
    // changes are cancelled when it closes without OK.
    void EditRecord();
    // "查阅单据": the focused record's document, opened as a child.
    void ShowSourceDocument();
    void Search(const QString& text);
    void ApplyTop(int count);
    // Whether the user's level lets the dialogs change records.
    bool CanEdit() const { return m_level == 1 || m_level == 2; }
    bool HasRows() const;

    const RecordLedgerKind& Kind() const { return m_kind; }
    platform::ClientDataSet* cdsData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;

protected:
    // Shows the dialog of a receipt (receipt true) or an issue record and
    // answers whether it closed with OK.
    virtual bool RunDialog(bool receipt) = 0;

private:
    const RecordLedgerKind& m_kind;
    platform::ui::GridStyle* m_grey = nullptr;
    int m_level = 0;
};

class TRecordFileBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TRecordFileBForm(const RecordLedgerKind& kind);
    ~TRecordFileBForm() override;

    void PrepareModule(bool& canShow) override;
    void UpdateShellActions() override;
    void Print() override;
    void PrintPreview() override { Print(); }
    void DataLoaded() override;

    void Search(const QString& text);
    void ApplyTop(int count);
    // The list check box: checked shows the rows the filter hides.
    void ShowAll(bool on);
    // The movement check box: checked lists every direction.
    void ShowAllMoves(bool on);
    // The focus moved in the list (see the head of this file).
    void FocusMoved();
    // The reload timer fired (tests call it in place of the clock): it
    // stops and the movements load again.
    void ReloadTimerFired();
    // Loads the movements of the focused list row.
    void LoadMoves();
    // "查阅单据": the focused movement's document.
    void ShowSourceDocument();

    const RecordLedgerKind& Kind() const { return m_kind; }
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsMoves = nullptr;
    platform::ui::GridView* tvMoves = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QCheckBox* cbShowAll = nullptr;
    QCheckBox* cbAllMoves = nullptr;
    QLabel* lbMoveBar = nullptr;
    QLabel* lbNoMoves = nullptr;
    QTimer* tmReload = nullptr;
    int MoveLoads = 0;   // how often the movements were loaded

private:
    // Runs change (a reload of the list) with the list marked as changing,
    // so the focus moves it makes load no movements; then the movements of
    // the focused row load once.
    void ChangeList(const std::function<void()>& change);

    const RecordLedgerKind& m_kind;
    platform::ui::GridStyle* m_grey = nullptr;
    bool m_listChanging = false;
};

class QBoxLayout;
class QDialog;
class TQXBitBtn;

// Parts the batch and serial dialogs share.
namespace RecordDialogs {
// The rows' grid gdbData/tvData on data (keyed, unsorted, with columns),
// taking the stretch of layout.
platform::ui::GridView* RowGrid(QWidget* parent, QBoxLayout* layout, platform::ClientDataSet* data, const char* key,
                                std::span<const platform::ui::ColumnSpec> columns);
// Runs action; a failure goes to owner's error box.
void Guarded(QWidget* owner, const std::function<void()>& action);
// "保存" (closes the dialog with OK when save answers true) and "关闭".
void SaveAndClose(QDialog& dialog, QBoxLayout* layout, const std::function<bool()>& save, TQXBitBtn*& ok,
                  TQXBitBtn*& cancel);
// The row buttons "+" (btnAdd) and "-" (btnDelete), each running
// change(true for "+") guarded.
void RowButtons(QWidget* owner, QBoxLayout* layout, const std::function<void(bool add)>& change);
} // namespace RecordDialogs

// The read-only head of the batch and serial dialogs: the record's item
// (with the account set's captions), open quantity (openCaption), plant,
// warehouse, document kind, source, date, class, number, unit and the
// direction label.
class TRecordHeaderPanel : public QWidget {
    Q_OBJECT
public:
    TRecordHeaderPanel(QWidget* parent, const QString& heading, const QString& openCaption);
    void ShowRecord(platform::ClientDataSet& record);
    // The shown text of a field (tests).
    QString Shown(const char* field) const;
    QLabel* lbBearing = nullptr;

private:
    QHash<QString, QLabel*> m_values;
};
