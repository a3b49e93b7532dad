#pragma once
// The form base of every client and plug-in form (TQXCustomForm), with the
// rest of the QXFrame unit: the component Tag, the plug-ins' session
// records and small drawing and keyboard helpers. The process-wide
// user-interface settings are in QXFrameSettings.h.
//
// How a form is built
// -------------------
// A descendant builds its widgets (and registers its client datasets) in
// its constructor. The looks are applied afterwards, once: by
// AfterConstruction(), which TQXCustomForm::Create<T>(...) calls, or, for a
// form made some other way, when it is first shown. Until then InitForm and
// ApplyLooks have not run; a descendant that needs Connection for its
// datasets sets it in its constructor.
//
// Component Tag
// -------------
// Every QObject carries its Tag in the dynamic property "Tag" (an int, 0
// when absent); read and write it with QXFrame::Tag and QXFrame::SetTag.
// Client datasets, which are no QObjects, use ClientDataSet::Tag. Values
// the base reads: 10000 exempts a component from the looks; 0 on a grid or
// grid view makes it the attached one; on an editor 1 means writable in
// edit mode and -1 never writable; 1 on a client dataset opens it when the
// looks are applied; 1 and 2 on a label select the hot-light and the
// highlight text colour; a positive Tag on a panel selects CPanelFadeVale.
//
// Component order
// ---------------
// The looks and the edit modes visit the form's widgets and other QObjects
// depth first, each object's children in the order they were created (or
// last re-parented), then the registered client datasets in registration
// order. A nested TQXCustomForm is not entered (it styles its own), nor are
// the inner widgets of editors, grid views and the package's controls; the
// columns of a grid view are visited right after their view.

#include "controls/forms/QXFrameSettings.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QPainter;
class QRect;

namespace platform {
class AppServer;
class ClientDataSet;
} // namespace platform

namespace platform::ui {
class CurrencyEdit;
} // namespace platform::ui

namespace QXFrame {

// Tag of a component that keeps its own looks.
inline constexpr int NoLooksTag = 10000;

int Tag(const QObject* component);
void SetTag(QObject* component, int tag);

// The plug-in's cache of session values, filled by the plug-in entry.
struct TSysValues {
    QString SysCur;         // SYSCUR: the system currency code
    int CurDigit = 0;       // CURDIGIT: decimals of amounts
    double CurRates = 0;    // CURRATES: the system currency's rate
    QString CurFormat;      // CURFORMAT: display format of amounts
    QString CurRndMthd;     // CURRNDMTHD: rounding method of amounts
    bool DesignModule = false;
    QString Language;       // LANGUAGE
    QString FTCode;         // FTCODE: the user's site code
    int DeptID = 0;         // DEPTID
    int EmpID = 0;          // EMPID
};

// The plug-in's number formats, filled by the plug-in entry.
struct TSysDecimal {
    int Rates = 0;              // RATES: decimals of rates
    int Quantities = 0;         // QUANTITIES
    QString QuantitiesFormat;   // QUANTITIESFORMAT
    int Percent = 0;            // PERCENT
    QString RatesFormat;        // RATESFORMAT
    QString PercentFormat;      // PERCENTFORMAT
};

// Draws a cell through an off-screen image of rect's size (negative sizes
// count as 0): filled with the painter's brush colour, the text word-wrapped
// in the painter's font and pen colour 2 pixels in from every side, then
// copied to rect's top-left corner.
void DrawGradientCell(const QString& text, QPainter& canvas, const QRect& rect);

// A press and a release of Enter through the event loop, to the widget
// that has the focus when they arrive (nothing when none has); a form's
// Enter-as-Tab applies to them.
void PressEnterKey();

// For each column of source, the column of target bound to the same field
// name (if any) takes the source column's caption, width, visibility and
// position.
void CopyGridLayout(const platform::ui::GridView& source, platform::ui::GridView& target);

template <class Form>
class FormKeyPreview;

} // namespace QXFrame

class TQXCustomForm : public QDialog {
    Q_OBJECT
public:
    // Edit modes.
    enum : int { emNone = 0, emBrowse = 1, emEdit = 2, emInsert = 3 };

    explicit TQXCustomForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TQXCustomForm() override;

    // Makes a form and applies its looks. When that throws (a dataset
    // tagged 1 fails to open), the form is freed and the error passed on.
    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        std::unique_ptr<T> form(new T(std::forward<Args>(args)...));
        form->AfterConstruction();
        return form.release();
    }
    // Runs InitForm and ApplyLooks the first time it is called; what they
    // throw goes to the caller.
    void AfterConstruction();
    bool IsConstructed() const { return m_constructed; }

    // ---- client datasets of the form, in registration order
    // A new dataset owned by the form.
    platform::ClientDataSet* CreateClientDataSet(const QString& name = QString());
    // A dataset the caller keeps (a member of the descendant); it must
    // outlive the form or be removed first.
    void AddDataSet(platform::ClientDataSet* dataSet);
    void RemoveDataSet(platform::ClientDataSet* dataSet);
    QList<platform::ClientDataSet*> DataSets() const;

    // Given to every client dataset of the form when the looks are applied.
    platform::AppServer* Connection() const { return m_connection; }
    void SetConnection(platform::AppServer* connection) { m_connection = connection; }

    // ---- grid and views
    virtual platform::ui::GridStyle* GetGridStyle() const;
    // The caller owns the new style; the form's own one is kept.
    virtual void SetGridStyle(platform::ui::GridStyle* style);
    // Moves a pending BeginGridUpdate from the old view to the new one.
    virtual void SetGridView(platform::ui::GridView* view);
    virtual void SetMainDataSet(platform::ClientDataSet* dataSet);
    // Column sizes of the view changed (plain views, banded views): Relayout(0).
    virtual void GridColumnsChanged();
    virtual void GridColumnsResized();
    virtual void Relayout(int width);
    // Called at the end of SetEditMode.
    virtual void UpdateState();
    // Called just before ApplyLooks.
    virtual void InitForm();
    // Called just after ApplyLooks: what needs the grid and view the looks
    // attached (sizes after them, their styling).
    virtual void LooksApplied();
    // Key preview: the form sees keys before the focused control. Set key
    // to 0 (a character to QChar()) to consume it. The base calls OnKeyDown
    // and OnKeyPress.
    virtual void DoKeyPress(QChar& key);
    virtual void DoKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void BeginGridUpdate();
    virtual void EndGridUpdate(bool reset = false);

    platform::ui::Grid* GridControl() const { return m_gridControl; }
    platform::ui::GridView* GridView() const { return m_gridView; }
    int GridUpdateCount() const { return m_gridUpdateCount; }
    void AttachGrid(platform::ui::Grid* grid);
    // The last columns bound to PARTCODE and to ITNUM.
    platform::ui::GridColumn* PartCodeColumn() const { return m_partCodeColumn; }
    platform::ui::GridColumn* ItemNoColumn() const { return m_itemNoColumn; }

    // ---- no-data hint over the attached grid
    // "" hides it, "[:D]" shows the default text.
    void ShowNoDataHint(const QString& text);
    void PlaceNoDataHint();
    QString GetNoDataHint() const;
    QLabel* NoDataLabel() const { return m_noDataLabel; }
    static QString DefaultNoDataText();

    platform::ClientDataSet* GetMainDataSet() const;
    bool HasDBGridView() const;
    QString GetProviderName() const;
    void SetProviderName(const QString& name) { m_providerName = name; }

    // ---- edit modes
    int EditMode() const { return m_editMode; }
    // Whether an editor is writable in an edit mode by its tag: in edit
    // mode only the editors tagged 1, in insert mode every editor not
    // tagged -1, never in browse mode.
    static bool EditorWritable(const QObject* editor, int mode);
    void SetEditMode(int mode);
    void InitEditMode(int mode);
    platform::ui::EditStyle* GetReadStyle();
    platform::ui::EditStyle* GetWriteStyle();
    void SetReadStyle(platform::ui::EditStyle* style);
    void SetWriteStyle(platform::ui::EditStyle* style);

    // The number in text shown with displayFormat ("￥,0.00;-￥,0.00") as the
    // currency editors show it, to 6 decimals. An empty text stays empty;
    // a text that is no number is left as it is.
    void FormatNumberText(QString& text, const QString& displayFormat);

    int FormKind() const { return m_formKind; }
    void SetFormKind(int kind) { m_formKind = kind; }

    // The form's own handlers, called by DoKeyDown, DoKeyPress and on resize.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void()> OnResize;

    // Closing the window without a result gives Cancel (2), as the
    // buttons' modal results count.
    void reject() override;

protected:
    // The form's components in component order (see the header comment).
    QList<QObject*> Components() const;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class QXFrame::FormKeyPreview<TQXCustomForm>;

    void ApplyLooks();
    void ApplyLooksTo(QObject* component);
    void ApplyLooksToView(platform::ui::GridView* view);
    void ApplyLooksToColumn(platform::ui::GridColumn* column);
    void ApplyLooksToDataSet(platform::ClientDataSet* dataSet);
    void Restyle(int mode, bool initial);
    void SetupEditStyle(platform::ui::EditStyle* style, bool write) const;
    // Handles a key event for the form's key preview and Enter as Tab;
    // true when the event is consumed.
    bool PreviewKey(QKeyEvent* event);

    bool m_constructed = false;
    int m_editMode = emNone;
    int m_formKind = 0;
    int m_gridUpdateCount = 0;
    QString m_providerName;
    platform::AppServer* m_connection = nullptr;

    QPointer<platform::ui::Grid> m_gridControl;
    QPointer<platform::ui::GridView> m_gridView;
    QPointer<QLabel> m_noDataLabel;
    QPointer<platform::ui::GridColumn> m_partCodeColumn;
    QPointer<platform::ui::GridColumn> m_itemNoColumn;
    platform::ClientDataSet* m_mainDataSet = nullptr;

    platform::ui::GridStyle* m_gridStyle = nullptr;
    platform::ui::GridStyle* m_ownGridStyle = nullptr;
    platform::ui::GridStyle* m_contentStyle = nullptr;
    platform::ui::GridStyle* m_headerStyle = nullptr;
    platform::ui::GridStyle* m_footerStyle = nullptr;
    platform::ui::GridStyle* m_columnStyle = nullptr;
    QPointer<platform::ui::EditStyle> m_readStyle;
    QPointer<platform::ui::EditStyle> m_writeStyle;
    bool m_ownReadStyle = false;
    bool m_ownWriteStyle = false;
    // Check boxes: the read and write looks on the button-face colour.
    platform::ui::EditStyle* m_checkReadStyle = nullptr;
    platform::ui::EditStyle* m_checkWriteStyle = nullptr;

    std::unique_ptr<platform::ui::CurrencyEdit> m_numberEditor;

    struct DataSetEntry {
        platform::ClientDataSet* dataSet;
        bool owned;
    };
    QList<DataSetEntry> m_dataSets;
};
