#pragma once
// TQueryBrowseForm: the query-browser layer on TChildBrowseForm that every
// list of the query plug-ins shares. The browse state keeps the
// framework's fields: the user's condition is WhereText, the form's own
// FixedWhereText, the row limit TopCount, the provider to switch to
// ListProviderName, and AutoRefresh says whether showing the form again
// reloads it. On top of them:
//
// - SortText (the sort dialog's order or a grouped query's keys) comes
//   before DefaultOrder in the command text: " ORDER BY sort, default"
//   with the default's own "ORDER BY" dropped, never a second one.
// - The row-limit box (ApplyTopBox): empty counts as 0 ("全部记录"), the
//   value becomes TopCount and the list reloads with the grid locked.
// - The value box (ApplyValue): an empty value with no filter does
//   nothing; empty clears the filter; a value builds the form's OR-list
//   (QueryTexts.h) and reloads.
// - The moving buttons sbFrist, sbPrior, sbNext, sbLast: enabled by the
//   cursor (UpdateMoveButtons); the dataset's scrolls are debounced on a
//   200 ms timer (DataScrolled) that tests replace (SetScrollTimer).
// - The openers: the focused row's document in its entry module
//   (ObjTypeToModuleCode, mode "O", key "DocEntry") and its voucher
//   ("FAVC" on JrnlID, under the same key); either clears AutoRefresh so
//   the list is not reloaded when it is shown again after the document
//   closes.
// - Red rows: with ckRed checked, rows whose ObjType is in RedObjTypes are
//   drawn in red, the focused row in the window colours.

#include "framework/QXBrowseForm.h"
#include "platform/ui/GridColumns.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace platform::ui {
class GridStyle;
class GridView;
} // namespace platform::ui

namespace querykit {

// The debounce timer of a list's scrolls: a QTimer in the forms, a timer
// driven by hand in the tests.
class ScrollTimer {
public:
    virtual ~ScrollTimer() = default;
    virtual bool IsActive() const = 0;
    virtual void Start(int msec) = 0;
    virtual void Stop() = 0;
    // Called when the interval ends.
    std::function<void()> OnTimeout;
};

// The timer of the forms: one single-shot QTimer.
std::unique_ptr<ScrollTimer> MakeQtScrollTimer();

} // namespace querykit

class TQueryBrowseForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TQueryBrowseForm(QWidget* parent = nullptr);
    ~TQueryBrowseForm() override;

    // The command text of the list as the framework's load sends it.
    static QString QueryCommandText(const QString& filterText, const QString& fixedCondition, int topCount,
                                    const QString& sortText, const QString& defaultOrder, int accessLevel);

    // Places SortText and DefaultOrder in the framework's order fields for
    // the load and restores them afterwards (the sort dialog keeps
    // working on OrderText).
    void LoadData(bool reload) override;
    // The sort dialog's order becomes SortText.
    void SortBy() override;

    // ---- boxes
    // The box's value (an emptied box counts as 0) becomes TopCount; the
    // list reloads with the grid locked.
    void ApplyTopBox(QSpinBox* box);
    // The value box's rule; returns false when nothing was to do (an empty
    // value while the filter is empty).
    bool ApplyValue(const QString& value, const std::function<QString(const QString&)>& condition);
    // Sets a row-limit box to a count without running its handler.
    static void ShowTop(QSpinBox* box, int count);
    // The value of a row-limit box: 0 when its text was emptied.
    static int TopOf(const QSpinBox* box);

    // ---- moving buttons and their state
    // sbFrist/sbPrior: rows and not on the first; sbNext/sbLast: rows and
    // not on the last. Nothing for buttons the form does not have.
    void UpdateMoveButtons(platform::ClientDataSet* dataSet);
    // All four to one state (right after a load).
    void SetMoveButtonsEnabled(bool enabled);
    // The AfterScroll step: a running timer is restarted; otherwise it is
    // started and UpdateState runs at once. When it fires it stops and
    // UpdateState runs again.
    void DataScrolled();
    querykit::ScrollTimer& Timer() { return *m_timer; }
    void SetScrollTimer(std::unique_ptr<querykit::ScrollTimer> timer);
    static constexpr int ScrollInterval = 200;

    // ---- openers
    // The row's document by ObjType and DocEntry; false (nothing opened)
    // on a closed or empty dataset or a type without an entry module.
    bool OpenDocumentOf(platform::ClientDataSet* dataSet);
    // The row's voucher ("FAVC", JrnlID under "DocEntry") when JrnlID is
    // not 0; the list then moves back to the row with the same RowID.
    bool OpenVoucherOf(platform::ClientDataSet* dataSet);

    // ---- red rows
    QSet<int> RedObjTypes{8107, 8104, 2303};
    bool IsRedRow(int objType) const;
    // Draws the view's rows by the rule; ckRed (may be null: never red)
    // repaints the grid when clicked.
    void AttachRedRows(platform::ui::GridView* view, platform::ClientDataSet* dataSet, QCheckBox* ckRed);

    // ---- bars
    // The toolbar plModuleToolbar in layout: btnShow "查阅单据" (hint
    // showHint; running show) and the four moving buttons on First, Prior,
    // Next and Last. Returns btnShow.
    QToolButton* AddBrowseToolbar(QBoxLayout* layout, const QString& showHint, const std::function<void()>& show);
    // A condition row in layout: the label, the value box named valueName
    // and the row-limit box named topName ("前 n 条记录", "全部记录").
    struct ConditionRow {
        QWidget* panel = nullptr;
        QLineEdit* value = nullptr;
        QSpinBox* top = nullptr;
    };
    static ConditionRow AddConditionRow(QWidget* parent, QBoxLayout* layout, const QString& label,
                                        const QString& valueName, const QString& topName);

    // The list of a form: the split grid cxgData in layout over a new
    // dataset cdsData on the shell's connection with the provider, its view
    // grdData (key RowID, rows 18 high, read only, whole rows selected) with
    // the columns (a DataType column reads from the left); attached as the
    // form's grid, view and main dataset.
    struct ListGrid {
        platform::ClientDataSet* data = nullptr;
        platform::ui::GridView* view = nullptr;
    };
    ListGrid AddListGrid(QBoxLayout* layout, const QString& provider, std::span<const platform::ui::ColumnSpec> columns);
    // The value box of a note bar: the label (its buddy the box) and the
    // line edit edValue, added to line.
    static QLineEdit* AddValueBox(QWidget* parent, QBoxLayout* line, const QString& label);
    // Each of fields that the open dataset has shows a non-empty value in
    // the row's FormatStr (fallback when the row has none).
    void ShowInRowFormat(platform::ClientDataSet* dataSet, const QStringList& fields,
                         const QString& fallback = QStringLiteral(",0.00####;-,0.00####"));

    // The bottom bar plCK in layout with the three state boxes ckDocState1
    // "未审核凭证", ckDocState2 "已审核凭证", ckDocState3 "已关闭凭证" on its
    // right, checked as given; each reloads the list with the grid locked.
    struct StateBoxes {
        QCheckBox* draft = nullptr;
        QCheckBox* approved = nullptr;
        QCheckBox* closed = nullptr;
    };
    StateBoxes AddStateBoxes(QBoxLayout* layout, bool draft, bool approved, bool closed);

    // Buttons of the toolbar by name (null when absent).
    QWidget* Control(const char* name) const;
    // The filler column of a report grid (bound to field): hidden, then
    // shown with the width the visible columns leave, when they leave any.
    static void FitFiller(platform::ui::GridView* view, const QString& field);

    QString SortText;
    QString DefaultOrder;

private:
    std::unique_ptr<querykit::ScrollTimer> m_timer;
    QCheckBox* m_ckRed = nullptr;
    platform::ui::GridStyle* m_focusStyle = nullptr;
    platform::ui::GridStyle* m_redStyle = nullptr;
    bool m_sorting = false;
};
