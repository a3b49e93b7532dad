/*
 * Gives forms derived from TQXCustomForm a common look, edit modes, an empty-result hint over
 * their grid, and key handling. The first show runs AfterConstruction: InitForm, then a walk over
 * Components() and the datasets that dresses what it finds, then LooksApplied. That walk also
 * picks up the form's grid, view, read style and write style, on which later calls rely: Restyle
 * hands the two styles to the editors, and the hint follows the attached grid. Tags steer much of
 * this, such as which grid is the main one and in which mode an editor can be written.
 */
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXLabelLooks.h"

#include "controls/forms/FormLooks.h"

#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "controls/widgets/QXStdCtrls.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

using platform::ClientDataSet;
using platform::ui::BandedGridView;
using platform::ui::EditStyle;
using platform::ui::Grid;
using platform::ui::GridColumn;
using platform::ui::GridStyle;

namespace QXFrame {

// The tag is a dynamic property, so objects without a common base class can carry one. A null
// component and a tag that was not set both read as 0, which the tests for tag 0 below take as the
// ordinary case.
int Tag(const QObject* component)
{
    return component ? component->property("Tag").toInt() : 0;
}

void SetTag(QObject* component, int tag)
{
    component->setProperty("Tag", tag);
}

// Paints the cell into an off-screen image and copies it over in one go, so text too long for the
// cell ends at the image's edge instead of running into its neighbours. Ground, text colour and
// font come from the canvas's brush, pen and font. The text keeps 2 pixels from each side: a cell
// of 100 x 20 leaves it 96 x 16.
void DrawGradientCell(const QString& text, QPainter& canvas, const QRect& rect)
{
    const int w = std::max(rect.width(), 0);
    const int h = std::max(rect.height(), 0);
    if (w == 0 || h == 0)
        return;
    QImage cell(w, h, QImage::Format_ARGB32_Premultiplied);
    cell.fill(canvas.brush().color());
    {
        // The inner scope ends this painter, and with it the painting on cell, before drawImage
        // reads the image.
        QPainter p(&cell);
        p.setFont(canvas.font());
        p.setPen(canvas.pen().color());
        p.drawText(QRect(2, 2, w - 4, h - 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    canvas.drawImage(rect.topLeft(), cell);
}

void PressEnterKey()
{
    // The key goes to the widget that has the focus when it arrives: the
    // work that asked for it may still move the focus (a grid going on to
    // its next cell closes the editor that had it).
    QTimer::singleShot(0, qApp, [] {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        // sendEvent passes through the application's event filters, so PreviewKey sees this key
        // like a typed one. The "\r" is the one-character text that DoKeyPress gets when Enter is
        // not turned into Tab.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &press);
        // The focus is asked for again because handling the press may have moved it or destroyed
        // the first target.
        target = QApplication::focusWidget();
        if (!target)
            return;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &release);
    });
}

// Pairs columns by field name, so the two views may hold different sets of columns. A source
// column without a field name or without a partner is skipped, and a target column without a
// partner keeps its caption, width and visibility.
void CopyGridLayout(const platform::ui::GridView& source, platform::ui::GridView& target)
{
    for (int i = 0; i < source.ColumnCount(); ++i) {
        const GridColumn* from = source.Columns(i);
        if (from->FieldName().isEmpty())
            continue;
        GridColumn* to = target.ColumnByFieldName(from->FieldName());
        if (!to)
            continue;
        to->SetCaption(from->Caption());
        to->SetWidth(from->Width());
        to->SetVisible(from->Visible());
        to->SetIndex(from->Index());
    }
}

} // namespace QXFrame

namespace {

using QXFrame::Tag;

const QString kItemWord = QStringLiteral("存货");
const QString kYaHei = QStringLiteral("微软雅黑");
// Compared literally with an editor's display format: a data-bound currency editor that still has
// this one is switched to six decimal places and the format below.
const QString kRmbFormat = QStringLiteral("￥,0.00;-￥,0.00");
const QString kRmbFormatSixDecimals = QStringLiteral(",#.00####;-,#.00####");

// Replaces family and size only, so bold, italic and the like carry over from base. Without a base
// they come from the application's default font.
QFont SettingsFont(const QFont& base = QFont())
{
    QFont f = base;
    f.setFamily(QXFrame::CFontName);
    f.setPointSize(QXFrame::CFontSize);
    return f;
}

// The caption with its first "存货" replaced by the account set's item word.
QString ReplaceItemWord(const QString& caption)
{
    const QString& word = QXFrame::PartNameCaption;
    // An unset word must not wipe the item word out of captions, so it leaves them as they are.
    // With the word "商品", the caption "存货编号" becomes "商品编号".
    if (word.isEmpty() || word == kItemWord)
        return caption;
    const qsizetype at = caption.indexOf(kItemWord);
    if (at < 0)
        return caption;
    QString result = caption;
    result.replace(at, kItemWord.size(), word);
    return result;
}

// Nested layouts are searched too: a widget in an inner layout is still a direct child of the
// widget that holds the outer one, so the top layout's own items would not show it.
bool LayoutContains(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (const QLayout* inner = item->layout(); inner && LayoutContains(inner, widget))
            return true;
    }
    return false;
}

// A widget placed by a layout: its geometry is not the form's to move.
bool IsLaidOut(const QWidget* widget)
{
    // A child of a widget with a layout need not be in that layout. One that was placed by hand
    // stays free to move, so the layout has to be searched for it.
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && LayoutContains(parent->layout(), widget);
}

// Objects whose children are their own internals.
bool IsLeafComponent(const QObject* o)
{
    return qobject_cast<const platform::ui::CustomEdit*>(o) || qobject_cast<const platform::ui::CheckBox*>(o)
        || qobject_cast<const platform::ui::GridView*>(o) || qobject_cast<const TQXCustomLabel*>(o)
        || qobject_cast<const TQXSpeedButton*>(o) || qobject_cast<const TQXBitBtn*>(o)
        || qobject_cast<const QLabel*>(o) || qobject_cast<const QAbstractButton*>(o);
}

// Walks the object tree with parents ahead of their children. A nested TQXCustomForm is left out
// with all it contains, since it dresses its own components when it is shown. Columns are added
// through their view, because the view counts as a leaf and its children are not visited.
void CollectComponents(const QObject* parent, QList<QObject*>& out)
{
    for (QObject* child : parent->children()) {
        if (qobject_cast<TQXCustomForm*>(child))
            continue;
        out.append(child);
        if (auto* view = qobject_cast<platform::ui::GridView*>(child)) {
            for (int i = 0; i < view->ColumnCount(); ++i)
                out.append(view->Columns(i));
        }
        if (!IsLeafComponent(child))
            CollectComponents(child, out);
    }
}

// Runs f inside an event handler: no exception may reach the event loop,
// so a failure is reported (ErrorReport.h) instead.
template <class F>
void ReportingFailures(QWidget* source, F&& f)
{
    try {
        f();
    } catch (...) {
        platform::ui::ReportCurrentException(source);
    }
}

// Restores the cursor when the restyling ends, also by an exception.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack. A copy would restore a second time and take off a
    // cursor that someone else had set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Prepares what can exist before a derived class has built its widgets: the number editor, the key
// preview and the grid styles. Handing the styles to views waits for AfterConstruction.
TQXCustomForm::TQXCustomForm(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    m_numberEditor = std::make_unique<platform::ui::CurrencyEdit>();
    m_editMode = emNone;
    QXFrame::FormKeyPreview<TQXCustomForm>::Install();
    QXFrame::ApplyFormFace(this, QXFrame::CFontName, QXFrame::CFontSize);

    m_ownGridStyle = new GridStyle(this);
    m_ownGridStyle->SetFont(SettingsFont());
    m_gridStyle = m_ownGridStyle;
    m_contentStyle = new GridStyle(this);
    m_contentStyle->SetFont(SettingsFont());
    m_headerStyle = new GridStyle(this);
    m_headerStyle->SetFont(SettingsFont());
    m_footerStyle = new GridStyle(this);
    m_footerStyle->SetFont(SettingsFont());
    m_columnStyle = new GridStyle(this);
    QXFrame::SetTag(m_columnStyle, 8);
    m_columnStyle->SetFont(SettingsFont());
    m_columnStyle->SetColor(QXCommon::ToQColor(clBtnFace));
    m_columnStyle->SetTextColor(QXCommon::ToQColor(clWindowText));
}

// Child widgets are deleted later, by the base destructor, when this class's part is already gone,
// so the grid must stop sending its events here first. The hint is deleted by hand because it is a
// child of the grid's parent, which need not be this form.
TQXCustomForm::~TQXCustomForm()
{
    if (m_gridControl)
        m_gridControl->removeEventFilter(this);
    delete m_noDataLabel;
    for (const DataSetEntry& e : m_dataSets) {
        // Datasets made by CreateClientDataSet belong to the form. Those registered with
        // AddDataSet stay with their owner.
        if (e.owned)
            delete e.dataSet;
    }
}

// Takes effect once, on the first show or on an earlier direct call. InitForm has to come before
// ApplyLooks, so that what it creates, registers or connects is dressed in the same pass.
void TQXCustomForm::AfterConstruction()
{
    if (m_constructed)
        return;
    // Set before the work starts, so that a call made from within InitForm returns at once instead
    // of recursing. It also stays set after an exception: a setup that failed halfway is not run
    // again at the next show.
    m_constructed = true;
    InitForm();
    ApplyLooks();
    LooksApplied();
}

void TQXCustomForm::LooksApplied() {}

void TQXCustomForm::showEvent(QShowEvent* event)
{
    // The looks are in place before the base class goes on with showing the dialog. If the setup
    // fails, the failure is reported and the form still opens.
    ReportingFailures(this, [this] { AfterConstruction(); });
    QDialog::showEvent(event);
}

// ---- datasets ----------------------------------------------------------------

ClientDataSet* TQXCustomForm::CreateClientDataSet(const QString& name)
{
    auto* ds = new ClientDataSet(name);
    // Entered as owned: the destructor or RemoveDataSet deletes it.
    m_dataSets.append({ds, true});
    return ds;
}

// A dataset is entered once. Registering one that CreateClientDataSet made changes nothing, so it
// keeps its owned mark and is still deleted with the form.
void TQXCustomForm::AddDataSet(ClientDataSet* dataSet)
{
    if (!dataSet)
        return;
    for (const DataSetEntry& e : m_dataSets) {
        if (e.dataSet == dataSet)
            return;
    }
    m_dataSets.append({dataSet, false});
}

// Deletes the dataset if the form owns it, so the caller must not use the pointer afterwards. A
// dataset that was only registered is just forgotten.
void TQXCustomForm::RemoveDataSet(ClientDataSet* dataSet)
{
    for (qsizetype i = 0; i < m_dataSets.size(); ++i) {
        if (m_dataSets[i].dataSet == dataSet) {
            if (m_dataSets[i].owned)
                delete dataSet;
            m_dataSets.removeAt(i);
            break;
        }
    }
    // Checked even when the loop found nothing, because SetMainDataSet also accepts a dataset that
    // was not registered.
    if (m_mainDataSet == dataSet)
        m_mainDataSet = nullptr;
}

QList<ClientDataSet*> TQXCustomForm::DataSets() const
{
    QList<ClientDataSet*> list;
    for (const DataSetEntry& e : m_dataSets)
        list.append(e.dataSet);
    return list;
}

QList<QObject*> TQXCustomForm::Components() const
{
    QList<QObject*> list;
    CollectComponents(this, list);
    // The form's own helpers are no components of its design.
    list.removeAll(m_noDataLabel.data());
    // Left in the list, a style the form made itself would be dressed by ApplyLooksTo like one of
    // the design and lose its border. SetReadStyle and SetWriteStyle may also delete it during
    // that walk, and a later step would then meet a dead pointer. Styles handed in from outside
    // stay in the list.
    if (m_ownReadStyle)
        list.removeAll(m_readStyle.data());
    if (m_ownWriteStyle)
        list.removeAll(m_writeStyle.data());
    list.removeAll(m_checkReadStyle);
    list.removeAll(m_checkWriteStyle);
    return list;
}

// ---- looks -----------------------------------------------------------------------

bool QXFrame::ApplyLabelLooks(QObject* component)
{
    // Serves both kinds of label and returns true for a label even if nothing about it changed,
    // which tells ApplyLooksTo to stop there. Moves are relative to the present position, so each
    // run shifts the label further; m_constructed keeps the form's own setup to one run.
    auto* qlabel = qobject_cast<QLabel*>(component);
    auto* qxlabel = qobject_cast<TQXCustomLabel*>(component);
    if (!qlabel && !qxlabel)
        return false;
    QWidget* w = qlabel ? static_cast<QWidget*>(qlabel) : qxlabel;
    const QString caption = qlabel ? qlabel->text() : qxlabel->Caption();
    const bool hasText = !caption.trimmed().isEmpty();
    const bool laidOut = IsLaidOut(w);
    // A label in a layout is not moved, as the layout would put it back. Blank labels and those 10
    // pixels high or less also keep their place.
    if (!laidOut && w->height() > 10 && hasText)
        w->move(w->x(), w->y() - QXFrame::CTLabelPosSize);
    QFont f = w->font();
    f.setFamily(QXFrame::CFontName);
    // A label given any size other than 8 points keeps it and changes its family only.
    if (f.pointSize() == 8)
        f.setPointSize(QXFrame::CFontSize);
    w->setFont(f);
    const int tag = Tag(w);
    if (tag == 1 || tag == 2) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, QXCommon::ToQColor(tag == 1 ? clHotLight : clHighlight));
        w->setPalette(pal);
    }
    const QString replaced = ReplaceItemWord(caption);
    if (replaced != caption) {
        if (qlabel)
            qlabel->setText(replaced);
        else
            qxlabel->SetCaption(replaced);
    }
    if (!laidOut && f.pointSize() > 10 && hasText) {
        // The top edge goes up by as much as the height grows, so the bottom edge stays where it
        // was. At 12 points grow is 2: a label at y 50 with height 17 ends up at y 48 with height
        // 19.
        const int grow = f.pointSize() - 10;
        w->setGeometry(w->x(), w->y() - grow, w->width(), w->height() + grow);
    }
    return true;
}

void TQXCustomForm::ApplyLooks()
{
    // NoLooksTag exempts the component that carries it, not its children: they are in the list
    // themselves and need the tag too.
    for (QObject* component : Components()) {
        if (Tag(component) != QXFrame::NoLooksTag)
            ApplyLooksTo(component);
    }
    // Datasets come after the components, so that the widgets are already dressed when one of them
    // is opened here.
    for (ClientDataSet* ds : DataSets()) {
        if (ds->Tag() != QXFrame::NoLooksTag)
            ApplyLooksToDataSet(ds);
    }
}

// Tests for one type after another and stops at the first match, so where one type derives from
// another the order of the tests decides. A component of a type not named here is left as it is.
void TQXCustomForm::ApplyLooksTo(QObject* component)
{
    using namespace platform::ui;
    if (auto* view = qobject_cast<platform::ui::GridView*>(component)) {
        ApplyLooksToView(view);
        return;
    }
    if (auto* grid = qobject_cast<Grid*>(component)) {
        // Tag 0 makes this the form's main grid, the one the hint lies over. With several such
        // grids the last one in the walk stays attached.
        if (Tag(grid) == 0)
            AttachGrid(grid);
        grid->setFont(QFont());   // nothing of its own: the parent's font
        grid->SetNativeStyle(QXFrame::CEditNativeStyle);
        return;
    }
    if (auto* column = qobject_cast<GridColumn*>(component)) {
        ApplyLooksToColumn(column);
        return;
    }
    if (QXFrame::ApplyLabelLooks(component))
        return;
    if (auto* style = qobject_cast<EditStyle*>(component)) {
        style->SetBorderStyle(EditBorderStyle::None);
        style->SetHotTrack(false);
        style->SetFont(SettingsFont(style->Font()));
        style->SetNativeStyle(false);
        // When it adopts the style, the setter runs SetupEditStyle over the settings made just
        // above. The read and write styles therefore end with a single border, while other edit
        // styles stay without one.
        if (style->objectName() == u"escRead")
            SetReadStyle(style);
        else if (style->objectName() == u"escWrite")
            SetWriteStyle(style);
        return;
    }
    if (auto* combo = qobject_cast<LookupComboBox*>(component)) {
        combo->SetListStyle(ListStyle::EditFixedList);
        combo->SetShowListHeader(false);
        combo->SetListGridLines(GridLines::None);
        return;
    }
    if (auto* speed = qobject_cast<TQXSpeedButton*>(component)) {
        speed->BorderShape()->SetDrawLine(true);
        speed->BorderShape()->SetFadeVale(QXFrame::CSpeedFadeVale);
        speed->BorderShape()->SetBorderWidth(QXFrame::CBtnBorderWidth);
        return;
    }
    if (auto* bit = qobject_cast<TQXBitBtn*>(component)) {
        bit->BorderShape()->SetDrawLine(true);
        bit->BorderShape()->SetFadeVale(QXFrame::CBtnFadeVale);
        bit->BorderShape()->SetBorderWidth(QXFrame::CBtnBorderWidth);
        const int size = bit->font().pointSize();
        // Adds a pixel of height for each point above 10, so a 12-point button gets 2 pixels
        // taller. In a layout the height is the layout's to decide.
        if (size > 10 && !IsLaidOut(bit))
            bit->resize(bit->width(), bit->height() + size - 10);
        return;
    }
    if (auto* panel = qobject_cast<TQXCustomPanel*>(component)) {
        TBorderShape* shape = panel->BorderShape();
        if (shape->BorderWidth() != 0 && shape->FadeVale() == 4) {
            shape->SetBorderWidth(2);
            shape->SetFadeVale(3);
        }
        // Comes after the step above because a positive tag takes precedence over the 3 set there.
        if (Tag(panel) > 0)
            shape->SetFadeVale(QXFrame::CPanelFadeVale);
        panel->SetCaption(ReplaceItemWord(panel->Caption()));
        return;
    }
    if (auto* check = qobject_cast<CheckBox*>(component)) {
        check->setFont(SettingsFont(check->font()));
        check->setText(ReplaceItemWord(check->text()));
        return;
    }
    // An unbound currency editor matches no branch and keeps its own alignment and format.
    if (auto* currency = qobject_cast<CurrencyEdit*>(component); currency && currency->IsDataBound()) {
        switch (QXFrame::CCurrencyHorzStyle) {
        case 0: currency->SetAlignment(Qt::AlignHCenter); break;
        case 1: currency->SetAlignment(Qt::AlignLeft); break;
        default: currency->SetAlignment(Qt::AlignRight); break;
        }
        // With this form font, bound amounts are shown in Tahoma. Their size is brought to 9
        // points if the form's size is above that; otherwise the editor's own size stays.
        if (QXFrame::CFontName == kYaHei) {
            QFont f = currency->font();
            f.setFamily(QStringLiteral("Tahoma"));
            if (QXFrame::CFontSize > 9)
                f.setPointSize(9);
            currency->setFont(f);
        }
        currency->SetLeftAlignmentOnEditing(false);
        currency->SetUseThousandSeparator(true);
        if (currency->DisplayFormat() == kRmbFormat) {
            currency->SetDecimalPlaces(6);
            currency->SetDisplayFormat(kRmbFormatSixDecimals);
        }
    }
}

void TQXCustomForm::ApplyLooksToView(platform::ui::GridView* view)
{
    using platform::ui::GridView;
    view->SetStyle(GridView::Background, m_gridStyle);
    view->SetStyle(GridView::Content, m_contentStyle);
    view->SetStyle(GridView::Header, m_headerStyle);
    view->SetStyle(GridView::Footer, m_footerStyle);
    view->SetCellEndEllipsis(true);
    view->SetHeaderEndEllipsis(true);
    view->SetShowIndicator(QXFrame::CGridIndicator);
    view->SetCellHints(QXFrame::CCellHints);
    if (auto* banded = qobject_cast<BandedGridView*>(view)) {
        banded->SetBandHeaderHeight(QXFrame::CGridHeaderHeight);
        banded->SetBandHeaderEndEllipsis(true);
        // A banded view reports the resizing of its bands, any other view that of its columns, so
        // just one of the two signals is connected. The handlers run from the event loop, hence
        // the wrapper. With this as context, Qt drops the connection when the form goes.
        connect(banded, &BandedGridView::BandSizeChanged, this,
                [this] { ReportingFailures(this, [this] { GridColumnsResized(); }); });
    } else {
        connect(view, &GridView::ColumnSizeChanged, this,
                [this] { ReportingFailures(this, [this] { GridColumnsChanged(); }); });
    }
    // The description column gets its caption only in a view that also has a PartCode column, and
    // ItDesc is preferred to PartDesc.
    if (GridColumn* partCode = view->ColumnByFieldName(QStringLiteral("PartCode"))) {
        partCode->SetCaption(QXFrame::PartCodeCaption);
        GridColumn* desc = view->ColumnByFieldName(QStringLiteral("ItDesc"));
        if (!desc)
            desc = view->ColumnByFieldName(QStringLiteral("PartDesc"));
        if (desc)
            desc->SetCaption(QXFrame::PartDescCaption);
    }
    view->SetHeaderHeight(QXFrame::CGridHeaderHeight);
    view->SetDataRowHeight(QXFrame::CGridDataRowHeight);
    // Tag 0 makes this the view that update locks, the hint and the main dataset refer to. With
    // several, the last one in the walk wins; a view with another tag is only dressed.
    if (Tag(view) == 0)
        SetGridView(view);
}

void TQXCustomForm::ApplyLooksToColumn(GridColumn* column)
{
    // Swaps the style of columns that already have one; a column without a style stays without.
    if (column->Style())
        column->SetStyle(m_columnStyle);
    // Upper-casing makes the match independent of how the field name is written. If a field occurs
    // twice, the later column is the one remembered.
    const QString field = column->FieldName().toUpper();
    if (field == u"PARTCODE")
        m_partCodeColumn = column;
    else if (field == u"ITNUM")
        m_itemNoColumn = column;
}

void TQXCustomForm::ApplyLooksToDataSet(ClientDataSet* dataSet)
{
    // Without a connection the datasets are left alone. It has to be set before the looks are
    // applied, in InitForm at the latest, for datasets with tag 1 to be opened here.
    if (!m_connection)
        return;
    dataSet->SetRemoteServer(m_connection);
    if (dataSet->Tag() == 1)
        dataSet->Open();
}

// ---- edit modes --------------------------------------------------------------------

void TQXCustomForm::SetupEditStyle(EditStyle* style, bool write) const
{
    using namespace platform::ui;
    style->SetFont(SettingsFont(style->Font()));
    style->SetBorderColor(QXCommon::ToQColor(clWindow));
    style->SetBorderStyle(EditBorderStyle::Single);
    style->SetButtonStyle(EditButtonStyle::Simple);
    style->SetButtonTransparency(ButtonTransparency::WhenInactive);
    style->SetNativeStyle(false);
    style->SetHotTrack(false);
    // The colour is what tells the two styles apart: window colour where the user can write, the
    // form's button face where not.
    style->SetColor(QXCommon::ToQColor(write ? clWindow : clBtnFace));
}

// Makes the style on first need and marks it as the form's own, so that SetReadStyle can delete it
// when another takes its place.
EditStyle* TQXCustomForm::GetReadStyle()
{
    if (!m_readStyle) {
        m_readStyle = new EditStyle(this);
        m_ownReadStyle = true;
        SetupEditStyle(m_readStyle, false);
    }
    return m_readStyle;
}

EditStyle* TQXCustomForm::GetWriteStyle()
{
    if (!m_writeStyle) {
        m_writeStyle = new EditStyle(this);
        m_ownWriteStyle = true;
        SetupEditStyle(m_writeStyle, true);
    }
    return m_writeStyle;
}

void TQXCustomForm::SetReadStyle(EditStyle* style)
{
    // More than a shortcut: without this return, passing in the form's own style would delete the
    // very object that is to be kept.
    if (style == m_readStyle)
        return;
    if (m_ownReadStyle)
        delete m_readStyle;
    // The new style stays with its owner. Null is accepted too; the next GetReadStyle then makes a
    // fresh style for the form.
    m_readStyle = style;
    m_ownReadStyle = false;
    if (style)
        SetupEditStyle(style, false);
}

// Works like SetReadStyle. Each style has its own ownership flag, so replacing one leaves the
// other alone.
void TQXCustomForm::SetWriteStyle(EditStyle* style)
{
    if (style == m_writeStyle)
        return;
    if (m_ownWriteStyle)
        delete m_writeStyle;
    m_writeStyle = style;
    m_ownWriteStyle = false;
    if (style)
        SetupEditStyle(style, true);
}

// Restyles even when the mode is the same as before, and includes the unbound editors that later
// changes of mode pass over. Unlike SetEditMode it does not call UpdateState.
void TQXCustomForm::InitEditMode(int mode)
{
    m_editMode = mode;
    Restyle(mode, true);
}

void TQXCustomForm::SetEditMode(int mode)
{
    if (mode != m_editMode) {
        m_editMode = mode;
        Restyle(mode, false);
    }
    // Outside the test on purpose of the state: setting the present mode again skips the restyling
    // but still updates the state.
    UpdateState();
}

// In emEdit only tag 1 is writable, in emInsert everything except tag -1. An editor without a tag
// can thus be filled in for a new record but is locked when an existing one is edited. In any
// other mode nothing is writable.
bool TQXCustomForm::EditorWritable(const QObject* editor, int mode)
{
    const int tag = Tag(editor);
    return (mode == emEdit && tag == 1) || (mode == emInsert && tag != -1);
}

void TQXCustomForm::Restyle(int mode, bool initial)
{
    using namespace platform::ui;
    const WaitCursor wait;
    EditStyle* readStyle = GetReadStyle();
    EditStyle* writeStyle = GetWriteStyle();
    if (!m_checkReadStyle) {
        m_checkReadStyle = new EditStyle(this);
        m_checkWriteStyle = new EditStyle(this);
    }
    // Check boxes use copies of the two styles on the form's button face. The copies are refreshed
    // on each run because the read or write style may have been exchanged since the last one.
    m_checkReadStyle->Assign(*readStyle);
    m_checkReadStyle->SetColor(QXCommon::ToQColor(clBtnFace));
    m_checkWriteStyle->Assign(*writeStyle);
    m_checkWriteStyle->SetColor(QXCommon::ToQColor(clBtnFace));

    const auto writable = [mode](const QObject* editor) { return EditorWritable(editor, mode); };

    for (QObject* component : Components()) {
        if (auto* view = qobject_cast<platform::ui::GridView*>(component)) {
            // Blanks the stock text only; a text chosen for this view stays.
            if (view->NoDataText() == u"<没有可显示的数据>")
                view->SetNoDataText(QStringLiteral(" "));
            continue;
        }
        if (auto* check = qobject_cast<CheckBox*>(component)) {
            const bool w = writable(check);
            check->SetStyleController(w ? m_checkWriteStyle : m_checkReadStyle);
            check->SetReadOnly(!w);
            // A check box is disabled as well, which keeps the focus off it. The editors further
            // down are only made read-only.
            check->setEnabled(w);
            continue;
        }
        auto* edit = qobject_cast<CustomEdit*>(component);
        if (!edit)
            continue;
        auto* currency = qobject_cast<CurrencyEdit*>(edit);
        auto* date = qobject_cast<DateEdit*>(edit);
        const bool bound = edit->IsDataBound();
        bool restyle;
        // Decides which editors follow the mode. Lookup combos and currency editors do so each
        // time; button, date, mask and popup editors on the initial run or when bound to data;
        // memos and time editors only when bound; other kinds not at all. An unbound date editor
        // is thus set by InitEditMode and then left alone by SetEditMode.
        if (qobject_cast<LookupComboBox*>(edit) || currency)
            restyle = true;
        else if (qobject_cast<ButtonEdit*>(edit) || date || qobject_cast<MaskEdit*>(edit)
                 || qobject_cast<PopupEdit*>(edit))
            restyle = initial || bound;
        else if (qobject_cast<Memo*>(edit) || qobject_cast<TimeEdit*>(edit))
            restyle = bound;
        else
            restyle = false;
        if (!restyle)
            continue;

        const bool w = writable(edit);
        edit->SetStyleController(w ? writeStyle : readStyle);
        edit->SetReadOnly(!w);
        if (date) {
            date->SetShowButton(false);
            date->SetShowTime(false);
            date->SetSaveTime(false);
        }
        if (currency) {
            // The initial run settles the font, with Tahoma for bound editors only. Later runs
            // look at the number format of bound editors instead, so a format set after the first
            // pass is also switched to six decimals.
            if (initial) {
                if (QXFrame::CFontName == kYaHei) {
                    QFont f = currency->font();
                    if (bound)
                        f.setFamily(QStringLiteral("Tahoma"));
                    if (QXFrame::CFontSize > 9)
                        f.setPointSize(9);
                    currency->setFont(f);
                }
            } else if (bound) {
                if (currency->DisplayFormat() == kRmbFormat) {
                    currency->SetDecimalPlaces(6);
                    currency->SetDisplayFormat(kRmbFormatSixDecimals);
                }
                currency->SetLeftAlignmentOnEditing(false);
            }
        }
    }
}

// ---- grid ------------------------------------------------------------------------

GridStyle* TQXCustomForm::GetGridStyle() const
{
    return m_gridStyle;
}

void TQXCustomForm::SetGridStyle(GridStyle* style)
{
    // Views that are already dressed keep the style they were given, so another style has to be
    // set before ApplyLooks runs.
    m_gridStyle = style;
}

void TQXCustomForm::SetGridView(platform::ui::GridView* view)
{
    // Carries an open update lock over from the old view to the new one. Otherwise the old view
    // would stay locked, because EndGridUpdate unlocks whichever view is current when the count
    // reaches 0. Forms of kind 2 change the view without this step.
    if (view != m_gridView && m_formKind != 2 && m_gridUpdateCount > 0) {
        if (m_gridView && m_gridView->IsUpdateLocked())
            m_gridView->EndUpdate();
        if (view && !view->IsUpdateLocked())
            view->BeginUpdate();
    }
    m_gridView = view;
}

// Calls can be nested: the outermost one locks the view, the others only raise the count. The
// count also rises without a view, and SetGridView then locks the view that arrives later.
void TQXCustomForm::BeginGridUpdate()
{
    if (m_gridUpdateCount == 0 && m_gridView && !m_gridView->IsUpdateLocked())
        m_gridView->BeginUpdate();
    ++m_gridUpdateCount;
}

void TQXCustomForm::EndGridUpdate(bool reset)
{
    // A surplus call is ignored, so the count cannot fall below 0.
    if (m_gridUpdateCount == 0)
        return;
    // After three BeginGridUpdate calls, a plain EndGridUpdate leaves the count at 2 and the view
    // locked; with reset it drops to 0 and the view is unlocked at once.
    m_gridUpdateCount = reset ? 0 : m_gridUpdateCount - 1;
    if (m_gridUpdateCount == 0 && m_gridView && m_gridView->IsUpdateLocked())
        m_gridView->EndUpdate();
}

void TQXCustomForm::GridColumnsChanged()
{
    if (m_formKind != 2)
        Relayout(0);
}

void TQXCustomForm::GridColumnsResized()
{
    if (m_formKind != 2)
        Relayout(0);
}

// Empty at this level. Forms of a kind other than 2 arrive here with 0 when the size of a grid
// column or band changes.
void TQXCustomForm::Relayout(int)
{
}

void TQXCustomForm::UpdateState()
{
}

// Empty at this level; AfterConstruction calls it ahead of the looks.
void TQXCustomForm::InitForm()
{
}

// Makes grid the one the hint follows and stops watching the previous one. Null only detaches: the
// label stays, but PlaceNoDataHint no longer moves it.
void TQXCustomForm::AttachGrid(Grid* grid)
{
    if (m_gridControl)
        m_gridControl->removeEventFilter(this);
    m_gridControl = grid;
    if (!grid)
        return;
    if (!m_noDataLabel) {
        // The label is a sibling of the grid, not its child, because it is placed by the grid's
        // geometry, which is given in the parent's coordinates.
        auto* label = new QLabel(DefaultNoDataText(), grid->parentWidget());
        label->hide();
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, QXCommon::ToQColor(clBtnFace));
        label->setPalette(pal);
        m_noDataLabel = label;
    } else if (m_noDataLabel->parentWidget() != grid->parentWidget()) {
        // The hint lies over the grid it belongs to.
        const bool shown = !m_noDataLabel->isHidden();
        // setParent hides a widget, so the visibility read beforehand is put back afterwards.
        m_noDataLabel->setParent(grid->parentWidget());
        m_noDataLabel->setVisible(shown);
    }
    PlaceNoDataHint();
    grid->installEventFilter(this);
}

bool TQXCustomForm::eventFilter(QObject* watched, QEvent* event)
{
    // The hint follows the attached grid.
    if (watched == m_gridControl && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlaceNoDataHint();
    return QDialog::eventFilter(watched, event);
}

void TQXCustomForm::PlaceNoDataHint()
{
    if (!m_gridControl || !m_noDataLabel)
        return;
    const QRect g = m_gridControl->geometry();
    // Starts 15 pixels below the column headers; band headers, when shown, take up one more header
    // height.
    int top = g.top() + QXFrame::CGridHeaderHeight + 15;
    if (auto* banded = qobject_cast<BandedGridView*>(m_gridView.data()); banded && banded->ShowBandHeaders())
        top += QXFrame::CGridHeaderHeight;
    // Works in twentieths of the grid's width: 3 to the left, 14 for the hint, the rest to the
    // right. A grid 1000 pixels wide gives a unit of 50, so the hint begins 150 pixels in and is
    // 700 wide.
    const int unit = g.width() / 20;
    m_noDataLabel->setGeometry(g.left() + unit * 3, top, unit * 14, 40);
    m_noDataLabel->raise();
}

QString TQXCustomForm::DefaultNoDataText()
{
    return QStringLiteral("未查询到满足条件的记录！");
}

void TQXCustomForm::ShowNoDataHint(const QString& text)
{
    // The label exists only once a grid has been attached. A text passed in before that is
    // dropped, not kept for later.
    if (!m_noDataLabel)
        return;
    if (text.isEmpty()) {
        m_noDataLabel->hide();
        return;
    }
    // "[:D]" asks for the default text; an empty text has already hidden the hint above.
    m_noDataLabel->setText(text == u"[:D]" ? DefaultNoDataText() : text);
    // The hint stands where the grid writes its own empty text: one of them.
    if (m_gridView && m_gridView->NoDataText() == u"<没有可显示的数据>")
        m_gridView->SetNoDataText(QStringLiteral(" "));
    PlaceNoDataHint();
    m_noDataLabel->show();
    m_noDataLabel->raise();
}

QString TQXCustomForm::GetNoDataHint() const
{
    // Gives the label's text even while the hint is hidden, so it does not tell whether the hint
    // is on screen.
    return m_noDataLabel ? m_noDataLabel->text() : QString();
}

void TQXCustomForm::SetMainDataSet(ClientDataSet* dataSet)
{
    m_mainDataSet = dataSet;
    // The hint is set once, from the state the dataset has now. A closed dataset leaves it as it
    // was, since being empty says nothing before a query has run.
    if (dataSet && dataSet->Active() && m_noDataLabel)
        m_noDataLabel->setVisible(dataSet->IsEmpty());
}

// A dataset set explicitly comes first, then the one behind the main view. The result is null when
// there is neither.
ClientDataSet* TQXCustomForm::GetMainDataSet() const
{
    if (m_mainDataSet)
        return m_mainDataSet;
    return m_gridView ? m_gridView->DataSet() : nullptr;
}

bool TQXCustomForm::HasDBGridView() const
{
    return m_gridView != nullptr;
}

QString TQXCustomForm::GetProviderName() const
{
    if (!m_providerName.isEmpty())
        return m_providerName;
    const ClientDataSet* ds = GetMainDataSet();
    return ds ? ds->ProviderName() : QString();
}

// ---- numbers -----------------------------------------------------------------------

void TQXCustomForm::FormatNumberText(QString& text, const QString& displayFormat)
{
    // Rewrites text in place to what a currency editor would display for it. Empty text and text
    // that is no number come back unchanged.
    if (text.isEmpty())
        return;
    // Display texts carry thousands separators; they are no part of the number.
    QString number = text.trimmed();
    number.remove(u',');
    double value;
    try {
        value = platform::Variant(number).ToDouble();
    } catch (const platform::Error&) {
        return;
    }
    // One editor serves all calls and still holds the format of the last one, so places and format
    // are set anew before the value's text is read.
    m_numberEditor->SetDecimalPlaces(6);
    m_numberEditor->SetDisplayFormat(QString());
    m_numberEditor->SetValue(value);
    m_numberEditor->SetDisplayFormat(displayFormat);
    text = m_numberEditor->DisplayText();
}

// ---- keys and resizing -----------------------------------------------------------

void TQXCustomForm::DoKeyPress(QChar& key)
{
    // The handler gets the character by reference: setting it to null tells PreviewKey that the
    // key is used up. OnKeyDown does the same with a key of 0.
    if (OnKeyPress)
        OnKeyPress(key);
}

void TQXCustomForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (OnKeyDown)
        OnKeyDown(key, shift);
}

// Runs before the focused widget sees the key, in the order OnKeyDown, Enter as Tab, OnKeyPress.
// Each step can end the matter by returning true, so OnKeyPress is not called for an Enter that
// moved the focus.
bool TQXCustomForm::PreviewKey(QKeyEvent* event)
{
    // A copy, so a handler that changes it to another key affects only the Enter test below; the
    // widget still gets the event as it was.
    int key = event->key();
    DoKeyDown(key, event->modifiers());
    if (key == 0)
        return true;

    // Enter as Tab, unless the focused control takes Enter itself: buttons
    // (the data-aware check box is an editor, not a button), grids and
    // lists, multi-line texts.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & Qt::ControlModifier)) {
        const QWidget* focus = QApplication::focusWidget();
        bool takesEnter = !focus;
        // The form itself focused (no control of it is) and a default
        // button shown: Enter presses that button.
        if (focus == this) {
            for (const QPushButton* b : findChildren<QPushButton*>())
                takesEnter = takesEnter || (b->isDefault() && b->isVisible() && b->isEnabled());
        }
        // Looks at the parents too, because the focus may be on an inner part, such as the editor
        // of a grid cell, while the grid around it is what wants Enter.
        for (const QWidget* w = focus; w && w != this; w = w->parentWidget()) {
            if (qobject_cast<const platform::ui::GridView*>(w) || qobject_cast<const Grid*>(w)
                || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w)
                || qobject_cast<const QTextEdit*>(w)) {
                takesEnter = true;
                break;
            }
        }
        if (focus && qobject_cast<const QAbstractButton*>(focus) && !qobject_cast<const platform::ui::CheckBox*>(focus))
            takesEnter = true;
        if (!takesEnter) {
            focusNextChild();
            return true;
        }
    }

    const QString text = event->text();
    // Keys without text, such as the arrows, do not reach OnKeyPress.
    if (text.size() == 1) {
        QChar c = text.at(0);
        DoKeyPress(c);
        // Only a null character counts as used up; a different one put in by the handler does not
        // change what the widget receives.
        if (c.isNull())
            return true;
    }
    return false;
}

void TQXCustomForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (OnResize)
        ReportingFailures(this, OnResize);
    // Comes after OnResize, which may have moved or resized the grid.
    PlaceNoDataHint();
}

void TQXCustomForm::reject()
{
    // QDialog sends Escape and the closing of the window through here, so both end the dialog with
    // mrCancel as its result.
    done(mrCancel);
}
