/*
 * Shows a dataset in a table with its own headers, indicator, footer, cell editors and an overlay
 * for frozen columns. The DataSetModel stands between view and dataset: SyncCurrentFromDataSet and
 * currentChanged carry the cursor each way, and GridDelegate::Commit writes edited values. Changes
 * to columns, bands and styles end in ColumnChanged, StructureChanged or ApplyLooks, which leave
 * dirty flags between BeginUpdate and EndUpdate. FrozenView shares model and selection, and its
 * sections and scroll position are kept in step while flags in Private stop the echoes. SummaryOf
 * computes footer values on demand and caches them.
 */
#include "platform/ui/GridView.h"

#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView_p.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

namespace platform::ui {

using namespace detail;

namespace {

QColor DefaultLineColor(const QWidget* w)
{
    return w->palette().color(QPalette::Mid);
}

// A flat header cell: button face, a dark line at the right and bottom.
void PaintFlatCell(QPainter* p, const QRect& r, const QString& text, Qt::Alignment align, bool elide,
                   const QPalette& pal, const GridStyle* style)
{
    // Font, pen and clip are changed below; without the save and restore they would leak into the
    // next section drawn with the same painter.
    p->save();
    p->fillRect(r, style && style->HasColor() ? style->Color() : pal.color(QPalette::Button));
    p->setPen(pal.color(QPalette::Mid));
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    if (style && style->HasFont())
        p->setFont(style->Font());
    p->setPen(style && style->HasTextColor() ? style->TextColor() : pal.color(QPalette::ButtonText));
    // The text keeps 3 pixels from either side and is clipped to that rectangle, so a caption that
    // is not elided is cut at the cell's edge instead of running into its neighbour.
    const QRect tr = r.adjusted(3, 0, -3, 0);
    const QString shown = elide ? p->fontMetrics().elidedText(text, Qt::ElideRight, tr.width()) : text;
    p->setClipRect(tr);
    p->drawText(tr, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    p->restore();
}

void PaintNativeCell(QPainter* p, const QWidget* w, const QRect& r, const QString& text, Qt::Alignment align,
                     bool elide, const GridStyle* style)
{
    // The frame is drawn first over the full cell with no text, then the label alone in the inset
    // rectangle, so the clip trims the text and not the frame. Whether the palette colours show is
    // up to the widget style.
    QStyleOptionHeader opt;
    opt.initFrom(w);
    opt.rect = r;
    opt.orientation = Qt::Horizontal;
    opt.position = QStyleOptionHeader::Middle;
    opt.textAlignment = align | Qt::AlignVCenter;
    p->save();
    if (style && style->HasFont())
        p->setFont(style->Font());
    if (style && style->HasColor())
        opt.palette.setColor(QPalette::Button, style->Color());
    if (style && style->HasTextColor())
        opt.palette.setColor(QPalette::ButtonText, style->TextColor());
    w->style()->drawControl(QStyle::CE_HeaderSection, &opt, p, w);
    const QRect tr = r.adjusted(3, 0, -3, 0);
    opt.rect = tr;
    opt.text = elide ? p->fontMetrics().elidedText(text, Qt::ElideRight, tr.width()) : text;
    p->setClipRect(tr);
    w->style()->drawControl(QStyle::CE_HeaderLabel, &opt, p, w);
    p->restore();
}

} // namespace

// ------------------------------------------------------------------ header

// The span of a band's visible columns in a header.
static QRect BandRectIn(const QHeaderView* header, const GridBand* band, int height)
{
    if (!band->Visible())
        return QRect();
    // The start values lie beyond any position, so a band with no shown section leaves x0 above x1
    // and gives a null rectangle. Sections at 100 to 160 and 160 to 240 give x 100 and width 140.
    // The result covers what lies between the outer edges, so a band's columns have to stand side
    // by side, as BandedGridView::DisplayOrder arranges them.
    int x0 = INT_MAX, x1 = INT_MIN;
    for (GridColumn* c : band->Columns()) {
        const int logical = c->Index();
        if (logical < 0 || logical >= header->count() || header->isSectionHidden(logical))
            continue;
        const int x = header->sectionViewportPosition(logical);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + header->sectionSize(logical));
    }
    return x0 < x1 ? QRect(x0, 0, x1 - x0, height) : QRect();
}

// Column headers, with the band captions of a banded view above them.
class GridHeader : public QHeaderView {
public:
    // The header asks its owner for heights, styles and columns at each paint. As a child widget
    // the view's header outlives the body of ~GridView, which is why the pointer can be cleared
    // with Detach() and is tested before use.
    GridHeader(GridView* owner, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_owner(owner)
    {
        setSectionsClickable(false);
        setSectionsMovable(false);
        setHighlightSections(false);
        setMinimumSectionSize(4);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setSectionResizeMode(QHeaderView::Interactive);
        setStretchLastSection(false);
    }

    // The view is going away.
    void Detach() { m_owner = nullptr; }

    QSize sizeHint() const override
    {
        // The table gives its header this height, and the paint functions divide it: bands at the
        // top, captions below. With a band area of 20 and a header height of 18 the header is 38
        // high and the captions start at y 20.
        QSize s = QHeaderView::sizeHint();
        if (m_owner)
            s.setHeight(m_owner->HeaderHeight() + m_owner->BandAreaHeight());
        return s;
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        if (!m_owner)
            return;
        // Leaves the band area at the top of the section free; paintEvent fills it afterwards.
        const QRect r = rect.adjusted(0, m_owner->BandAreaHeight(), 0, 0);
        GridColumn* c = m_owner->Model()->ColumnAt(logical);
        const QString caption = c ? c->Caption() : QString();
        const bool elide = m_owner->HeaderEndEllipsis();
        const GridStyle* style = m_owner->Style(GridView::Header);
        if (m_owner->NativeStyle())
            PaintNativeCell(p, this, r, caption, Qt::AlignLeft, elide, style);
        else
            PaintFlatCell(p, r, caption, Qt::AlignLeft, elide, palette(), style);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        if (!m_owner)
            return;
        const int bh = m_owner->BandAreaHeight();
        auto* banded = qobject_cast<BandedGridView*>(m_owner);
        if (bh <= 0 || !banded)
            return;
        // The base has finished its own painter by now, so a second one may be opened on the
        // viewport. Bands are drawn here and not in paintSection because one band spans several
        // sections.
        QPainter p(viewport());
        const GridStyle* style = m_owner->Style(GridView::BandHeader);
        for (int b = 0; b < banded->BandCount(); ++b) {
            GridBand* band = banded->Bands(b);
            const QRect r = BandRectIn(this, band, bh);
            if (r.isEmpty())
                continue;
            if (m_owner->NativeStyle())
                PaintNativeCell(&p, this, r, band->Caption(), Qt::AlignHCenter, banded->BandHeaderEndEllipsis(), style);
            else
                PaintFlatCell(&p, r, band->Caption(), Qt::AlignHCenter, banded->BandHeaderEndEllipsis(), palette(),
                              style);
        }
    }

private:
    GridView* m_owner;
};

// The indicator column: a mark at the current row (browsing, editing, inserting).
class IndicatorHeader : public QHeaderView {
public:
    // The same class of weak tie to the view as in GridHeader: the owner may be detached while
    // this widget still exists.
    IndicatorHeader(GridView* owner, QWidget* parent) : QHeaderView(Qt::Vertical, parent), m_owner(owner)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        // Permits rows down to one pixel; the style's own minimum would otherwise override a small
        // row height.
        setMinimumSectionSize(1);
    }

    void Detach() { m_owner = nullptr; }

    QSize sizeHint() const override
    {
        return QSize(m_owner ? m_owner->IndicatorWidth() : 0, QHeaderView::sizeHint().height());
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        if (!m_owner)
            return;
        p->save();
        if (m_owner->NativeStyle()) {
            QStyleOptionHeader opt;
            opt.initFrom(this);
            opt.rect = rect;
            opt.orientation = Qt::Vertical;
            style()->drawControl(QStyle::CE_HeaderSection, &opt, p, this);
        } else {
            PaintFlatCell(p, rect, QString(), Qt::AlignLeft, false, palette(), m_owner->Style(GridView::Header));
        }
        DataSetModel* model = m_owner->Model();
        if (logical == model->CurrentRow()) {
            ClientDataSet* ds = model->DataSet();
            // Without a dataset the state counts as inactive, which ends in the plain arrow below.
            const DataSetState state = ds ? ds->State() : dsInactive;
            p->setRenderHint(QPainter::Antialiasing, false);
            p->setPen(palette().color(QPalette::ButtonText));
            p->setBrush(palette().color(QPalette::ButtonText));
            const QPoint c = rect.center();
            // A star marks a row being inserted, an I-beam one being edited, and an arrow stands
            // for the remaining states.
            if (state == dsInsert) {
                p->drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
            } else if (state == dsEdit) {
                // an I-beam
                p->drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
                p->drawLine(c.x() - 2, c.y() - 4, c.x() + 2, c.y() - 4);
                p->drawLine(c.x() - 2, c.y() + 4, c.x() + 2, c.y() + 4);
            } else {
                QPainterPath arrow;
                arrow.moveTo(c.x() - 2, c.y() - 4);
                arrow.lineTo(c.x() + 2, c.y());
                arrow.lineTo(c.x() - 2, c.y() + 4);
                arrow.closeSubpath();
                p->drawPath(arrow);
            }
        }
        p->restore();
    }

private:
    GridView* m_owner;
};

// ------------------------------------------------------------------ footer

class GridFooter : public QWidget {
public:
    // The attribute promises Qt that paintEvent covers the whole widget. The fillRect at its start
    // keeps that promise; without it old pixels would remain between the cells.
    explicit GridFooter(GridView* owner) : QWidget(owner), m_owner(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const GridStyle* style = m_owner->Style(GridView::Footer);
        const QPalette pal = palette();
        p.fillRect(rect(), style && style->HasColor() ? style->Color() : pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(0, 0, width() - 1, 0);
        if (style && style->HasFont())
            p.setFont(style->Font());
        const QColor textColor = style && style->HasTextColor() ? style->TextColor() : pal.color(QPalette::ButtonText);
        // ColumnRect speaks in viewport coordinates, while the footer begins at the frame and runs
        // below the indicator. With a frame of 1 and an indicator of 12 the viewport is at 13, the
        // footer at 1, dx is 12, and a column at viewport x 0 is drawn at 12.
        const int dx = m_owner->viewport()->x() - x();
        const int fixedRight = dx + m_owner->FixedWidth();
        const QList<GridColumn*> order = m_owner->DisplayOrder();
        // Scrolled columns first, the frozen ones over them.
        for (int pass = 0; pass < 2; ++pass) {
            for (GridColumn* c : order) {
                if (c->Fixed() != (pass == 1))
                    continue;
                const QRect cr = m_owner->ColumnRect(c);
                if (cr.isEmpty())
                    continue;
                QRect cell(cr.x() + dx, 1, cr.width(), height() - 1);
                p.save();
                // Scrolled columns are clipped at the right edge of the frozen block, so a partly
                // scrolled cell does not show under it. Frozen cells repaint their background
                // instead.
                if (pass == 0)
                    p.setClipRect(QRect(fixedRight, 0, width() - fixedRight, height()));
                else
                    p.fillRect(cell, style && style->HasColor() ? style->Color() : pal.color(QPalette::Button));
                QString ownText;
                QColor ownColor;
                // The callback is asked for each column drawn, even one without a summary. When it
                // returns true its text replaces the summary, and its colour is used if valid;
                // when it returns false the column's own summary is shown.
                const bool own = m_owner->OnGetFooterText && m_owner->OnGetFooterText(c, ownText, ownColor);
                if (own || c->Summary() != SummaryKind::None) {
                    // Mid lines above and at the left with light ones below and at the right make
                    // the box look sunken.
                    const QRect box = cell.adjusted(1, 2, -2, -3);
                    p.setPen(pal.color(QPalette::Mid));
                    p.drawLine(box.topLeft(), box.topRight());
                    p.drawLine(box.topLeft(), box.bottomLeft());
                    p.setPen(pal.color(QPalette::Light));
                    p.drawLine(box.bottomLeft(), box.bottomRight());
                    p.drawLine(box.topRight(), box.bottomRight());
                    // Summaries stand at the right and callback texts at the left, but an
                    // alignment set on the column overrides both.
                    Qt::Alignment align = Qt::AlignRight;
                    if (c->HasAlignment())
                        align = c->Alignment();
                    const QRect tr = box.adjusted(3, 0, -3, 0);
                    if (own && !c->HasAlignment())
                        align = Qt::AlignLeft;
                    p.setPen(own && ownColor.isValid() ? ownColor : textColor);
                    p.drawText(tr, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                               p.fontMetrics().elidedText(own ? ownText : c->SummaryText(), Qt::ElideRight, tr.width()));
                }
                p.restore();
            }
        }
    }

private:
    GridView* m_owner;
};

// ------------------------------------------------------------------ delegate

class GridDelegate : public QStyledItemDelegate {
public:
    // The view and the frozen view each have a delegate of this class. It remembers the last
    // editor it opened and that editor's cell, and its style object strips the border and hot
    // tracking from editors placed in cells.
    GridDelegate(GridView* owner, QObject* parent) : QStyledItemDelegate(parent), m_owner(owner)
    {
        m_cellStyle = new EditStyle(this);
        m_cellStyle->SetBorderStyle(EditBorderStyle::None);
        m_cellStyle->SetHotTrack(false);
        m_cellStyle->SetButtonStyle(EditButtonStyle::Simple);
    }

    CustomEdit* OpenEditor() const { return m_editor; }
    // The view is closing this editor: its focus leaving is no commit.
    void SetClosing(QWidget* editor) { m_closing = editor; }
    QModelIndex OpenIndex() const { return m_index; }

    // Writes the open editor's pending value into its cell; throws what the
    // conversion or the field throws.
    void Commit(CustomEdit* e) const
    {
        // A write whose reaction posts the row comes back here (the post
        // commits the open editor): the value on its way is that editor's.
        if (!e || !e->IsModified() || !m_index.isValid() || m_committing == e)
            return;
        // WriteCell goes to the record the dataset stands on. Once the cursor is on another row,
        // the pending value belongs to a different record and must not be written.
        DataSetModel* model = m_owner->Model();
        if (m_index.row() != model->CurrentRow())
            return;
        const Variant v = e->EditValue();
        {
            // Marks the editor as being written, so the nested call returns at the test above. The
            // rollback clears the mark even when WriteCell throws.
            const QScopedValueRollback<CustomEdit*> committing(m_committing, e);
            model->WriteCell(m_index.row(), m_index.column(), v, v.Type() == VariantType::String);
        }
        e->SetEditValue(v);
    }

    // A column with immediatePost: the choice goes into its cell and the row
    // is posted; errors are reported and leave the row in edit state.
    void PostAtOnce(CustomEdit* e) const
    {
        // The value has to be in the record before the post, and a throw from either step skips
        // the rest. It is caught here because this runs from a signal, and Qt does not let
        // exceptions pass through signal delivery.
        try {
            Commit(e);
            PostRow();
        } catch (...) {
            ReportCurrentException(m_owner);
        }
    }

    void PostRow() const
    {
        ClientDataSet* ds = m_owner->DataSet();
        // The write may already have led to a post, after which the dataset is merely browsing.
        // Post is called just in the two states that have something to store.
        if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
            ds->Post();
    }

    // Stands between the throwing Commit and the Qt callbacks. A false result tells eventFilter to
    // keep the editor open with its text.
    bool TryCommit(CustomEdit* e) const
    {
        try {
            Commit(e);
            return true;
        } catch (...) {
            ReportCurrentException(m_owner);
            return false;
        }
    }

    // Builds the editor for the column's kind, hands it the settings that kind reads, then adds
    // what the kinds have in common: style, font, alignment, the link to edit state and the event
    // filter. Qt declares this function const, so the members that remember the editor are set
    // through a const_cast.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        GridColumn* c = m_owner->Model()->ColumnAt(index.column());
        if (!c)
            return nullptr;
        const EditorProperties& p = c->Properties();
        CustomEdit* e = nullptr;
        switch (c->EditorKind()) {
        // Check boxes have no editor; editorEvent toggles them in place.
        case EditorKind::CheckBox:
            return nullptr;
        case EditorKind::Text: {
            auto* t = new TextEdit(parent);
            // Typing is limited to the field's size for text fields, but not for blob texts.
            if (Field* f = c->GetField(); f && IsTextType(f->DataType()) && !IsBlobType(f->DataType()))
                t->SetMaxLength(f->Size());
            e = t;
            break;
        }
        case EditorKind::Button: {
            auto* b = new ButtonEdit(parent);
            // Whatever buttons the editor starts with give way to the column's own list. A press
            // is passed on as the column's ButtonClick signal.
            b->ClearButtons();
            for (const EditButtonDesc& d : p.buttons)
                b->AddButton(d.kind, d.caption, d.glyph);
            connect(b, &CustomEdit::ButtonClick, c, &GridColumn::ButtonClick);
            e = b;
            break;
        }
        case EditorKind::Mask: {
            auto* m = new MaskEdit(parent);
            m->SetEditMask(p.editMask, p.maskKind);
            e = m;
            break;
        }
        case EditorKind::Currency: {
            auto* m = new CurrencyEdit(parent);
            m->SetDecimalPlaces(p.decimalPlaces);
            m->SetUseThousandSeparator(p.thousandSeparator);
            m->SetDisplayFormat(c->DisplayFormat());
            m->SetLeftAlignmentOnEditing(false);
            e = m;
            break;
        }
        case EditorKind::Date: {
            auto* d = new DateEdit(parent);
            d->SetShowButton(p.showDateButton);
            d->SetShowTime(p.showTime);
            d->SetSaveTime(p.saveTime);
            d->SetDisplayFormat(c->DisplayFormat());
            e = d;
            break;
        }
        case EditorKind::Time:
            e = new TimeEdit(parent);
            break;
        case EditorKind::LookupCombo: {
            auto* l = new LookupComboBox(parent);
            l->SetListDataSet(p.listDataSet);
            l->SetKeyFieldNames(p.keyFieldNames);
            l->SetListFieldNames(p.listFieldNames);
            l->SetResultFieldName(p.resultFieldName);
            l->SetListStyle(p.listStyle);
            l->SetShowListHeader(p.showListHeader);
            l->SetListGridLines(p.listGridLines);
            l->SetDropDownRows(p.dropDownRows);
            if (p.immediatePost) {
                // The delegate is the context of the connection and the combo its sender, so the
                // lambda is dropped when either of them is destroyed.
                auto* self = const_cast<GridDelegate*>(this);
                connect(l, &LookupComboBox::Picked, self, [self, l] { self->PostAtOnce(l); });
            }
            e = l;
            break;
        }
        }
        e->SetStyleController(m_cellStyle);
        e->SetAutoPost(false);   // the view writes the cell
        // A font given by the model for this cell wins over the view's, so a styled cell keeps its
        // look while it is edited.
        const QVariant font = index.data(Qt::FontRole);
        e->setFont(font.isValid() ? font.value<QFont>() : option.font);
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        e->SetAlignment(align & Qt::AlignHorizontal_Mask);
        auto* self = const_cast<GridDelegate*>(this);
        // A change in the editor asks for edit state before anything is written. When BeginEdit
        // throws, the error is reported and the editor is reset and closed, so nobody goes on
        // typing into a record that cannot be edited.
        connect(e, &CustomEdit::Modified, self, [self, e] {
            try {
                self->m_owner->Model()->BeginEdit();
            } catch (...) {
                ReportCurrentException(self->m_owner);
                e->Reset();
                emit self->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
            }
        });
        // The item view installs this filter on the editor itself. Keys and focus changes reach
        // the inner widget first, so that one has to be watched too.
        if (e->InnerWidget())
            e->InnerWidget()->installEventFilter(self);
        self->m_editor = e;
        self->m_index = index;
        return e;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // Editors are destroyed with a delay, so an old one may come here after another has been
        // opened. Only the remembered editor clears the members; otherwise the delegate would
        // forget the newer one.
        if (editor == m_editor) {
            auto* self = const_cast<GridDelegate*>(this);
            if (m_editor->InnerWidget())
                m_editor->InnerWidget()->removeEventFilter(self);
            self->m_editor = nullptr;
            self->m_index = QPersistentModelIndex();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = qobject_cast<CustomEdit*>(editor);
        // Qt calls this again when the cell's data changes. A modified editor keeps what the user
        // has typed instead of being overwritten by the stored value.
        if (!e || e->IsModified())
            return;
        // The raw value is loaded, not the display text. With the text of a line edit selected,
        // the next character typed replaces it.
        e->SetEditValue(m_owner->Model()->CellValue(index.row(), index.column()));
        if (auto* line = qobject_cast<QLineEdit*>(e->InnerWidget()))
            line->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        // The model and index from Qt are not needed: Commit finds the cell through m_index and
        // writes through the owner's model.
        TryCommit(qobject_cast<CustomEdit*>(editor));
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // PaintGridLines draws its lines inside the cell at the right and bottom, so the editor
        // leaves that strip free. A cell of 64 by 18 with lines of 1 both ways gets an editor of
        // 63 by 17.
        const int w = m_owner->GridLineWidth();
        const bool h = m_owner->GridLines() == GridLines::Both || m_owner->GridLines() == GridLines::Horizontal;
        const bool v = m_owner->GridLines() == GridLines::Both || m_owner->GridLines() == GridLines::Vertical;
        editor->setGeometry(option.rect.adjusted(0, 0, v ? -w : 0, h ? -w : 0));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        GridColumn* c = m_owner->Model()->ColumnAt(index.column());
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        // The focus of the painting widget decides. As the view and the frozen view are separate
        // widgets, the one without the focus shows the inactive look.
        const GridStyle* sel = m_owner->Style(w && w->hasFocus() ? GridView::Selection : GridView::Inactive);
        if ((opt.state & QStyle::State_Selected) && sel) {
            if (sel->HasColor())
                opt.palette.setColor(QPalette::Highlight, sel->Color());
            if (sel->HasTextColor())
                opt.palette.setColor(QPalette::HighlightedText, sel->TextColor());
        }
        if (c && c->EditorKind() == EditorKind::CheckBox) {
            const QVariant state = index.data(Qt::CheckStateRole);
            // The style would put the indicator beside the text. Here it draws just the background
            // of the cell, and the box follows on its own, centred.
            opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            opt.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
            QStyleOptionButton box;
            box.initFrom(w);
            const int iw = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
            const int ih = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w);
            // The box is centred by halves rounded down: with the cell's centre at x 132 and an
            // indicator 13 wide it starts at 132 - 6 = 126.
            box.rect = QRect(option.rect.center().x() - iw / 2, option.rect.center().y() - ih / 2, iw, ih);
            const int s = state.toInt();
            // A state that is neither Checked nor Unchecked, such as PartiallyChecked, is drawn as
            // undecided.
            box.state = QStyle::State_Enabled | (s == Qt::Checked     ? QStyle::State_On
                                                 : s == Qt::Unchecked ? QStyle::State_Off
                                                                      : QStyle::State_NoChange);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
            return;
        }
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        GridColumn* c = m_owner->Model()->ColumnAt(index.column());
        if (!c || c->EditorKind() != EditorKind::CheckBox)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A cell the model reports as not editable does not toggle, by mouse or by key.
        if (!(index.flags() & Qt::ItemIsEditable))
            return false;
        bool toggle = false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // The whole cell reacts, not just the box, provided the left button is released inside
            // it.
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Consumed so that the view does not try to open an editor for the press; the toggle
            // waits for the release.
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default:
            return false;
        }
        if (!toggle)
            return false;
        // Anything but Checked turns to Checked, so an undecided box is checked by the first
        // toggle.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The row is posted only if the model took the value and the column asks for it. A failed
        // post is reported and the click still counts as handled.
        if (model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole) &&
            c->Properties().immediatePost) {
            try {
                PostRow();
            } catch (...) {
                ReportCurrentException(m_owner);
            }
        }
        return true;
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Receives the events of the editor and of its inner widget. Returning true ends an event
        // here, false lets it go on to the widget.
        CustomEdit* e = m_editor;
        if (!e || (object != e && object != e->InnerWidget()))
            return false;   // an editor already closed
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            switch (ke->key()) {
            case Qt::Key_Escape: {
                // Escape throws the typed text away and closes the editor without a write.
                e->Reset();
                emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
                // Typing alone put the dataset into edit state. If nothing has been written to the
                // record, that state is given up as well; a modified record stays in edit state,
                // and a further Escape reaches HandleKey, which cancels it.
                ClientDataSet* ds = m_owner->DataSet();
                if (ds && ds->State() == dsEdit && !ds->Modified())
                    ds->Cancel();
                return true;
            }
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Handled here once: the key must not reach the editor's own
                // filter again on its way up. A commit whose reaction closed
                // the editor (the rows rebuilt, the view reset) leaves nothing
                // to close: the base would queue the close of an editor that
                // is gone by the time it runs.
                if (TryCommit(e)) {
                    const bool enter = ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Return;
                    // Enter goes to the next cell when the view is set so. Tab, Backtab and Enter
                    // with Ctrl held take the second branch, where the base filter decides what
                    // follows.
                    if (enter && m_owner->GoToNextCellOnEnter() && !(ke->modifiers() & Qt::ControlModifier)) {
                        if (m_editor == e)
                            emit closeEditor(e, QAbstractItemDelegate::EditNextItem);
                        else
                            m_owner->GoToNextCell();   // the commit's reaction closed it
                    } else if (m_editor == e) {
                        // The key may have come from the inner widget, while the base filter
                        // expects the editor itself, hence e in place of object.
                        QStyledItemDelegate::eventFilter(e, event);
                    }
                }
                // The key is used up even after a failed commit, so the editor stays open with the
                // rejected text.
                return true;
            default:
                // The base filter is meant for the editor, so other keys of the inner widget pass
                // straight on to it.
                return object == e ? QStyledItemDelegate::eventFilter(e, event) : false;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            if (m_closing == e || !m_index.isValid())
                return false;   // closed by the view, or dropped with the rows
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;   // another window: the editor stays as it is
            QWidget* w = QApplication::focusWidget();
            while (w && w != e)
                w = w->parentWidget();
            if (w == e)
                return false;   // focus moved inside the editor or into its popup
            if (!TryCommit(e))
                return true;   // keep the editor and its text
            if (m_editor != e)
                return false;   // the commit's reaction closed it already
            return QStyledItemDelegate::eventFilter(e, event);
        }
        return object == e ? QStyledItemDelegate::eventFilter(e, event) : false;
    }

private:
    GridView* m_owner;
    EditStyle* m_cellStyle;
    // Becomes null by itself should the editor be deleted without passing through destroyEditor.
    QPointer<CustomEdit> m_editor;
    // Persistent, so it follows its cell when rows are inserted or removed above it and turns
    // invalid when its own row goes. Commit and the focus handling test for that.
    QPersistentModelIndex m_index;
    // Compared by address and not dereferenced, so a plain pointer is enough.
    QWidget* m_closing = nullptr;
    mutable CustomEdit* m_committing = nullptr;
};

// ------------------------------------------------------------------ frozen columns

// Shows the fixed columns over the left of the view; shares its model and
// selection, scrolls with it vertically.
class FrozenView : public QTableView {
public:
    // A table without frame, scroll bars or vertical header of its own, so that its cells can lie
    // exactly over the ones beneath. It stays hidden and without a model until UpdateOverlays
    // finds a frozen column.
    explicit FrozenView(GridView* owner) : QTableView(owner), m_owner(owner)
    {
        setHorizontalHeader(new GridHeader(owner, this));
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setMinimumSectionSize(1);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setShowGrid(false);
        setWordWrap(false);
        setTabKeyNavigation(true);
        setFocusPolicy(Qt::StrongFocus);
        // Its own delegate, so an editor opened in a frozen cell is tracked apart from one in the
        // scrolled part. Code that looks for the open editor therefore has to ask both delegates.
        m_delegate = new GridDelegate(owner, this);
        setItemDelegate(m_delegate);
        hide();
    }

    GridDelegate* Delegate() const { return m_delegate; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTableView::paintEvent(event);
        QPainter p(viewport());
        m_owner->PaintGridLines(this, p);
        // the edge between frozen and scrolled columns
        p.fillRect(QRect(viewport()->width() - 1, 0, 1, viewport()->height()), palette().color(QPalette::Dark));
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* he = static_cast<QHelpEvent*>(event);
            // The overlay's viewport has the same top left corner as the view's, so the position
            // can be handed on unchanged.
            const QString hint = m_owner->CellHintAt(he->pos());
            if (!hint.isEmpty())
                QToolTip::showText(he->globalPos(), hint, viewport());
            else
                QToolTip::hideText();
            return true;
        }
        return QTableView::viewportEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_owner->HandleKey(event))
            return;
        QTableView::keyPressEvent(event);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex cur = currentIndex();
        if ((action == MoveRight || action == MoveNext) && cur.isValid()) {
            // past the last frozen column: on to the first scrolled one
            const QList<GridColumn*> order = m_owner->DisplayOrder();
            GridColumn* here = m_owner->Model()->ColumnAt(cur.column());
            const int at = int(order.indexOf(here));
            // A column missing from the order gives at = -1 and i = 0, which ends the loop at
            // once. Otherwise hidden columns are skipped: with A frozen, B hidden and C scrolled,
            // the step from A leads to C. When the next shown column is frozen too, the base makes
            // the move.
            for (int i = at + 1; i >= 1 && i < order.size(); ++i) {
                if (!order[i]->Visible())
                    continue;
                if (!order[i]->Fixed())
                    return model()->index(cur.row(), order[i]->Index());
                break;
            }
        }
        return QTableView::moveCursor(action, modifiers);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QTableView::focusInEvent(event);
        // The selection colours depend on which table has the focus, so the table beneath must be
        // repainted along with this one.
        m_owner->viewport()->update();
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        m_delegate->SetClosing(editor);
        QTableView::closeEditor(editor, hint);
        m_delegate->SetClosing(nullptr);
    }

private:
    GridView* m_owner;
    GridDelegate* m_delegate;
};

// ------------------------------------------------------------------ view

class GridView::Private {
public:
    // These widgets are children of the view. The destructor deletes the frozen view and the
    // footer early and sets them to null, while the two headers are merely detached.
    GridHeader* header = nullptr;
    IndicatorHeader* indicator = nullptr;
    GridFooter* footer = nullptr;
    FrozenView* frozen = nullptr;
    GridDelegate* delegate = nullptr;
    // The view does not own its styles. A style deleted elsewhere reads as null here and counts as
    // not set.
    std::array<QPointer<GridStyle>, StyleSlotCount> styles;
    QColor lineColor;
    // Set while code changes section sizes or order, so that the handlers of the header signals do
    // not take those changes for the user's.
    bool syncingSizes = false;
    // Set while code changes the current cell. currentChanged then leaves the dataset where it is,
    // and SyncCurrentFromDataSet does not enter itself again.
    bool syncingCurrent = false;
    // The three dirty flags collect what was asked for while updates were locked. EndUpdate clears
    // them and does the work once.
    bool structureDirty = false;
    bool sizesDirty = false;
    bool looksDirty = false;
    bool inGeometry = false;
    // The selected records of a multiple selection, by bookmark, so the
    // selection follows them when the rows are read again.
    const void* selectedStore = nullptr;
    // An id counts only together with selectedStore, as the same number may stand for another
    // record in a different store.
    QSet<std::uint32_t> selectedIds;
    // Set while the model reads its rows again. The selection changes this causes would otherwise
    // overwrite the remembered records before they can be restored.
    bool rereading = false;
    // Mutable because SummaryOf is const. Clearing the flag is enough to drop the cached values:
    // SummaryOf empties the table at its next call.
    mutable bool summariesValid = false;
    mutable QHash<const GridColumn*, Variant> summaries;
};

GridView::GridView(QWidget* parent) : QTableView(parent), d(std::make_unique<Private>())
{
    // Shown in an empty grid; the system's texts are Chinese.
    m_noDataText = QStringLiteral("<没有可显示的数据>");
    m_model = new DataSetModel(this);
    d->header = new GridHeader(this, this);
    setHorizontalHeader(d->header);
    d->indicator = new IndicatorHeader(this, this);
    setVerticalHeader(d->indicator);
    setModel(m_model);
    d->delegate = new GridDelegate(this, this);
    setItemDelegate(d->delegate);
    // Qt's own grid is off because PaintGridLines draws lines with a width, colour and direction
    // of their own.
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Makes the vertical scroll bar count rows. updateGeometries relies on that when it sets the
    // range.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);

    d->footer = new GridFooter(this);
    d->footer->hide();
    // The frozen view takes the model when a column is first fixed
    // (UpdateOverlays): until then its headers hold no sections, so a grid
    // without fixed columns does not lay out every row twice.
    d->frozen = new FrozenView(this);

    connect(m_model, &DataSetModel::CurrentRowChanged, this, [this] { SyncCurrentFromDataSet(); });
    connect(m_model, &DataSetModel::RowsAboutToBeReread, this, [this] { d->rereading = true; });
    connect(m_model, &DataSetModel::RowsReread, this, [this] {
        d->rereading = false;
        RestoreSelection();
    });
    // setModel above created this selection model, so the connection can be made only after that
    // call.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (d->rereading)
            return;
        RememberSelection();
        emit SelectionChanged();
    });
    connect(m_model, &DataSetModel::EditStateChanged, this, [this] { d->indicator->viewport()->update(); });
    connect(m_model, &DataSetModel::ValuesChanged, this, [this] {
        d->summariesValid = false;
        d->footer->update();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { d->summariesValid = false; });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { d->summariesValid = false; });
    connect(d->header, &QHeaderView::sectionResized, this, &GridView::OnSectionResized);
    connect(d->header, &QHeaderView::sectionMoved, this, [this](int logical, int, int) { OnSectionMoved(logical); });
    // A width dragged in the overlay's header goes to the view's header, whose own sectionResized
    // then leads to OnSectionResized, where it is stored in the column.
    connect(d->frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!d->syncingSizes)
            d->header->resizeSection(logical, size);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, d->footer, qOverload<>(&QWidget::update));
    // Each vertical bar drives the other. A scroll bar reports just real changes, so the echo ends
    // as soon as both stand at the same value.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, d->frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(d->frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    ApplyLooks();
}

GridView::~GridView()
{
    // The parts that call back into the view go first.
    m_model->SetDataSet(nullptr);
    // From here on the model can no longer call into a view that is being taken apart.
    disconnect(m_model, nullptr, this, nullptr);
    hide();
    // As child widgets these two would otherwise be deleted by the base destructor, after d is
    // gone. The null pointers matter too, since UpdateOverlays tests them.
    delete d->frozen;
    d->frozen = nullptr;
    delete d->footer;
    d->footer = nullptr;
    d->header->Detach();
    d->indicator->Detach();
    qDeleteAll(m_columns);
    m_columns.clear();
}

ClientDataSet* GridView::DataSet() const
{
    return m_model->DataSet();
}

void GridView::SetDataSet(ClientDataSet* dataSet)
{
    if (dataSet == m_model->DataSet())
        return;
    // Run on both sides of the switch: before it so that no column relies on a field of the old
    // dataset while the model announces the change, and after it because a column may have looked
    // up its field in between.
    FieldsChanged();
    m_model->SetDataSet(dataSet);
    FieldsChanged();
    SyncColumns();
    SyncCurrentFromDataSet();
}

int GridView::FocusedRow() const
{
    return m_model->CurrentRow();
}

void GridView::FieldsChanged()
{
    for (GridColumn* c : m_columns)
        c->m_resolved = false;
    d->summariesValid = false;
    viewport()->update();
}

// ---- columns

GridColumn* GridView::Columns(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns[index] : nullptr;
}

// Outside BeginUpdate and EndUpdate each call renews the model's columns and the section layout,
// so several columns are better created inside such a pair, as CreateAllColumns does.
GridColumn* GridView::CreateColumn(const QString& fieldName)
{
    auto* c = new GridColumn(this, fieldName);
    m_columns.append(c);
    StructureChanged();
    return c;
}

// Needs an open dataset and does nothing otherwise. Existing columns stay, so a second call would
// give each field another column.
void GridView::CreateAllColumns()
{
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    BeginUpdate();
    const QFontMetrics fm(font());
    for (int i = 0; i < ds->FieldCount(); ++i) {
        Field& f = ds->Fields(i);
        GridColumn* c = CreateColumn(f.FieldName());
        c->setObjectName(objectName() + f.FieldName());
        c->SetVisible(f.Visible());
        const int chars = std::clamp(f.DisplayWidth(), 4, 40);
        // The width is that of the display width in digits, held between 4 and 40, or of the label
        // if that is wider, plus 8 pixels. With digits 7 wide a display width of 100 gives 40 * 7
        // + 8 = 288; one of 2 counts as 28, and a label of 50 pixels then makes it 58.
        c->SetWidth(std::max(chars * fm.horizontalAdvance(u'0'), fm.horizontalAdvance(f.DisplayLabel())) + 8);
        switch (f.DataType()) {
        case FieldType::Boolean:
            c->SetEditorKind(EditorKind::CheckBox);
            break;
        case FieldType::Date:
        case FieldType::DateTime: {
            c->SetEditorKind(EditorKind::Date);
            EditorProperties p = c->Properties();
            p.showTime = f.DataType() == FieldType::DateTime;
            c->SetProperties(p);
            break;
        }
        case FieldType::Time:
            c->SetEditorKind(EditorKind::Time);
            break;
        default:
            break;
        }
    }
    EndUpdate();
}

void GridView::RemoveColumn(GridColumn* column)
{
    const qsizetype at = m_columns.indexOf(column);
    if (at < 0)
        return;
    // List and cache let go of the column before it is deleted. The cache is keyed by address, so
    // a later column at the same address could otherwise be given the old summary.
    m_columns.removeAt(at);
    d->summaries.remove(column);
    delete column;
    StructureChanged();
}

void GridView::ClearColumns()
{
    if (m_columns.isEmpty())
        return;
    // The list is emptied before the columns are deleted, so anything that reacts to their end
    // does not find half of them still listed.
    const auto columns = m_columns;
    m_columns.clear();
    d->summaries.clear();
    qDeleteAll(columns);
    StructureChanged();
}

GridColumn* GridView::FindColumn(const QString& name) const
{
    for (GridColumn* c : m_columns) {
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

GridColumn* GridView::ColumnByFieldName(const QString& fieldName) const
{
    for (GridColumn* c : m_columns) {
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

GridColumn* GridView::FocusedColumn() const
{
    return m_model->ColumnAt(currentIndex().column());
}

void GridView::SetFocusedColumn(GridColumn* column)
{
    const int logical = int(m_columns.indexOf(column));
    if (logical < 0)
        return;
    // The row stays as it is; without a current cell the dataset's row is taken, and in an empty
    // grid nothing happens.
    int row = currentIndex().isValid() ? currentIndex().row() : m_model->CurrentRow();
    if (row < 0)
        return;
    // Just the column is to change, so the guard keeps currentChanged from moving the dataset's
    // cursor.
    QScopedValueRollback guard(d->syncingCurrent, true);
    selectionModel()->setCurrentIndex(m_model->index(row, logical), CursorSelectionFlags());
}

// Frozen columns come first, and both groups keep the order of m_columns: A, B frozen, C, D frozen
// gives B, D, A, C. Hidden columns are part of the list, because SyncColumns uses the positions as
// visual indexes.
QList<GridColumn*> GridView::DisplayOrder() const
{
    QList<GridColumn*> order;
    for (GridColumn* c : m_columns) {
        if (c->Fixed())
            order.append(c);
    }
    for (GridColumn* c : m_columns) {
        if (!c->Fixed())
            order.append(c);
    }
    return order;
}

void GridView::StructureChanged()
{
    if (IsUpdateLocked()) {
        d->structureDirty = true;
        return;
    }
    // The order counts. The model announces its columns first so that the headers have the right
    // sections; SyncColumns then sizes, hides and orders them; the current cell comes last because
    // it must be placed on a section that is shown.
    d->summariesValid = false;
    m_model->ColumnsChanged();
    SyncColumns();
    SyncCurrentFromDataSet();
}

void GridView::ColumnChanged(GridColumn* column, int what)
{
    // Also turns away a column that is not in the list, for which there is no section to update.
    const int logical = int(m_columns.indexOf(column));
    if (logical < 0)
        return;
    switch (what) {
    case ccBinding:
        // The field is looked up again at the next use. The fall through to the caption is needed
        // because a column without its own caption shows the field's label.
        column->m_resolved = false;
        d->summariesValid = false;
        [[fallthrough]];
    case ccCaption:
        if (!IsUpdateLocked())
            emit m_model->headerDataChanged(Qt::Horizontal, logical, logical);
        viewport()->update();
        d->frozen->viewport()->update();
        d->footer->update();
        return;
    case ccWidth:
        if (IsUpdateLocked()) {
            d->sizesDirty = true;
        } else {
            // Both headers are resized under the guard; without it the resize would come back
            // through OnSectionResized.
            QScopedValueRollback guard(d->syncingSizes, true);
            d->header->resizeSection(logical, column->Width());
            d->frozen->horizontalHeader()->resizeSection(logical, column->Width());
        }
        if (!IsUpdateLocked())
            UpdateOverlays();
        // Reported even while updates are locked, when the section itself is resized later by
        // EndUpdate.
        ColumnResized(column);
        return;
    case ccVisible:
        // A band is as wide as its visible columns, so showing or hiding one changes the band's
        // size.
        if (auto* banded = qobject_cast<BandedGridView*>(this); banded && column->Band())
            emit banded->BandSizeChanged(column->Band());
        [[fallthrough]];
    case ccIndex:
    case ccFixed:
    case ccBand:
        StructureChanged();
        return;
    case ccSummary:
        d->summariesValid = false;
        d->footer->update();
        return;
    case ccLooks:
    case ccEditor:
        viewport()->update();
        d->frozen->viewport()->update();
        return;
    }
}

void GridView::ColumnResized(GridColumn* column)
{
    emit ColumnSizeChanged(column);
}

void GridView::OnSectionResized(int logical, int, int newSize)
{
    // Passes over sizes set by SyncColumns and ColumnChanged and leaves those that come from the
    // user.
    if (d->syncingSizes)
        return;
    GridColumn* c = m_model->ColumnAt(logical);
    if (!c)
        return;
    {
        QScopedValueRollback guard(d->syncingSizes, true);
        d->frozen->horizontalHeader()->resizeSection(logical, newSize);
    }
    // QHeaderView reports size 0 when a section is hidden. That must not become the column's
    // width, which is needed again when the column is shown. The member is set directly, since
    // SetWidth would lead back to the header.
    if (c->m_width != newSize && !d->header->isSectionHidden(logical)) {
        c->m_width = newSize;
        ColumnResized(c);
    }
    UpdateOverlays();
}

void GridView::SetColumnMoving(bool on)
{
    m_columnMoving = on;
    d->header->setSectionsMovable(on);
}

// A section the user dropped at another place: the column goes beside the
// shown neighbour that shares its band and frozen state (the one before it
// first), else back where it was.
void GridView::OnSectionMoved(int logical)
{
    // SyncColumns moves sections too, and those moves send the same signal.
    if (d->syncingSizes)
        return;
    GridColumn* column = m_model->ColumnAt(logical);
    if (!column) {
        SyncColumns();
        return;
    }
    // The header has already moved the section, so this list shows the neighbours at the place of
    // the drop.
    QList<GridColumn*> shown;
    for (int v = 0; v < d->header->count(); ++v) {
        const int l = d->header->logicalIndex(v);
        if (!d->header->isSectionHidden(l))
            if (GridColumn* c = m_model->ColumnAt(l))
                shown.append(c);
    }
    const auto alike = [column](const GridColumn* c) { return c->Fixed() == column->Fixed() && c->Band() == column->Band(); };
    const int at = int(shown.indexOf(column));
    const int from = int(m_columns.indexOf(column));
    int to = -1;
    if (at > 0 && alike(shown[at - 1])) {
        const int anchor = int(m_columns.indexOf(shown[at - 1]));
        // QList::move takes the index the item has afterwards. In A B C D, dropping A behind C
        // gives from 0, anchor 2, to 2 and B C A D; dropping D behind A gives from 3, anchor 0, to
        // 1 and A D B C.
        to = from > anchor ? anchor + 1 : anchor;
    } else if (at >= 0 && at + 1 < shown.size() && alike(shown[at + 1])) {
        const int anchor = int(m_columns.indexOf(shown[at + 1]));
        // The same reckoning for a place before the anchor: a column at 0 that is to stand before
        // the one at 3 goes to 2, as its own removal shifts the others down.
        to = from < anchor ? anchor - 1 : anchor;
    }
    // No fitting neighbour or no real change: the section has been moved in the header all the
    // same, and SyncColumns puts it back.
    if (to < 0 || to == from) {
        SyncColumns();
        return;
    }
    m_columns.move(from, to);
    StructureChanged();
    emit ColumnMoved(column);
}

void GridView::SyncColumns()
{
    if (IsUpdateLocked()) {
        d->sizesDirty = true;
        return;
    }
    QScopedValueRollback guard(d->syncingSizes, true);
    const QList<GridColumn*> order = DisplayOrder();
    QHeaderView* frozenHeader = d->frozen->horizontalHeader();
    for (int i = 0; i < m_columns.size(); ++i) {
        GridColumn* c = m_columns[i];
        // A column may be visible and still be missing from the display order, as in a banded view
        // when it has no band or its band is hidden. Its section is then hidden as well.
        const bool shown = c->Visible() && order.contains(c);
        d->header->setSectionHidden(i, !shown);
        d->header->resizeSection(i, c->Width());
        frozenHeader->setSectionHidden(i, !(shown && c->Fixed()));
        frozenHeader->resizeSection(i, c->Width());
    }
    // Places the sections from left to right. A later move takes a section from further right, so
    // positions already filled do not change. With sections A, B, C and the order C, A, B, moving
    // C from 2 to 0 is enough. Sections missing from the order gather at the end.
    for (int v = 0; v < order.size(); ++v) {
        const int logical = order[v]->Index();
        const int from = d->header->visualIndex(logical);
        if (from != v)
            d->header->moveSection(from, v);
        const int fromFrozen = frozenHeader->visualIndex(logical);
        if (fromFrozen != v)
            frozenHeader->moveSection(fromFrozen, v);
    }
    UpdateOverlays();
    viewport()->update();
}

// Adds up the sections as the header holds them, so it is right during a drag too, and hidden
// columns count for nothing.
int GridView::FixedWidth() const
{
    int w = 0;
    for (GridColumn* c : m_columns) {
        const int logical = c->Index();
        if (c->Fixed() && !d->header->isSectionHidden(logical))
            w += d->header->sectionSize(logical);
    }
    return w;
}

QRect GridView::ColumnRect(const GridColumn* column) const
{
    const int logical = int(m_columns.indexOf(const_cast<GridColumn*>(column)));
    if (logical < 0 || d->header->isSectionHidden(logical))
        return QRect();
    int x = 0;
    // Frozen columns do not scroll, so their position is the sum of the shown frozen columns
    // before them. columnViewportPosition would take the horizontal scroll offset into account.
    if (column->Fixed()) {
        for (GridColumn* c : DisplayOrder()) {
            if (c == column)
                break;
            if (c->Fixed() && !d->header->isSectionHidden(c->Index()))
                x += d->header->sectionSize(c->Index());
        }
    } else {
        x = columnViewportPosition(logical);
    }
    return QRect(x, 0, d->header->sectionSize(logical), viewport()->height());
}

void GridView::UpdateOverlays()
{
    if (!d->frozen || !d->footer)
        return;   // still constructing
    const int fixed = FixedWidth();
    if (fixed > 0 && m_columns.size() > 0) {
        if (!d->frozen->model()) {
            // setModel gives the overlay a selection model of its own, which the next line
            // replaces by the view's. From then on both tables have one current cell and one
            // selection.
            d->frozen->setModel(m_model);
            d->frozen->setSelectionModel(selectionModel());
            SyncColumns();   // its sections as the view's (and back here)
            return;
        }
        // The overlay starts at the top of the view's header when that is shown, so its own header
        // covers the frozen captions. With the viewport at y 21 and a header of 20 it starts at 1
        // and is 20 taller than the viewport.
        const int top = horizontalHeader()->isVisible() ? viewport()->y() - horizontalHeader()->height() : viewport()->y();
        d->frozen->setGeometry(viewport()->x(), top, std::min(fixed, viewport()->width()),
                               viewport()->y() + viewport()->height() - top);
        d->frozen->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
        d->frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
        d->frozen->show();
        d->frozen->raise();
    } else {
        d->frozen->hide();
    }
    if (m_showFooter) {
        const QRect vg = viewport()->geometry();
        const int fw = frameWidth();
        // The footer starts at the frame and so runs below the indicator as well as the cells. Its
        // strip is kept free by the bottom viewport margin that updateGeometries sets.
        d->footer->setGeometry(fw, vg.bottom() + 1, vg.right() + 1 - fw, m_footerHeight);
        d->footer->show();
        d->footer->raise();
        d->footer->update();
    } else {
        d->footer->hide();
    }
}

bool GridView::HasColumnSizeChangedHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&GridView::ColumnSizeChanged));
}

QRect GridView::FooterRect() const
{
    return m_showFooter ? d->footer->geometry() : QRect();
}

// ---- looks

void GridView::SetHeaderHeight(int height)
{
    // Zero and negative sizes become 1, here as in the other size setters, so later code can count
    // on a positive size.
    m_headerHeight = std::max(height, 1);
    ApplyLooks();
}

void GridView::SetShowHeader(bool on)
{
    m_showHeader = on;
    ApplyLooks();
}

void GridView::SetDataRowHeight(int height)
{
    m_rowHeight = std::max(height, 1);
    ApplyLooks();
}

void GridView::SetShowIndicator(bool on)
{
    m_showIndicator = on;
    ApplyLooks();
}

void GridView::SetIndicatorWidth(int width)
{
    m_indicatorWidth = std::max(width, 1);
    ApplyLooks();
}

void GridView::SetGridLines(platform::ui::GridLines lines)
{
    m_gridLines = lines;
    viewport()->update();
    d->frozen->viewport()->update();
}

void GridView::SetGridLineWidth(int width)
{
    m_gridLineWidth = std::max(width, 1);
    viewport()->update();
    d->frozen->viewport()->update();
}

QColor GridView::GridLineColor() const
{
    return d->lineColor.isValid() ? d->lineColor : DefaultLineColor(this);
}

void GridView::SetGridLineColor(const QColor& color)
{
    d->lineColor = color;
    viewport()->update();
    d->frozen->viewport()->update();
}

void GridView::SetCellHints(bool on)
{
    m_cellHints = on;
}

void GridView::SetCellEndEllipsis(bool on)
{
    m_cellEllipsis = on;
    ApplyLooks();
}

void GridView::SetHeaderEndEllipsis(bool on)
{
    m_headerEllipsis = on;
    ApplyLooks();
}

void GridView::SetNativeStyle(bool on)
{
    m_nativeStyle = on;
    ApplyLooks();
}

void GridView::SetNoDataText(const QString& text)
{
    m_noDataText = text;
    viewport()->update();
}

void GridView::SetShowFooter(bool on)
{
    m_showFooter = on;
    ApplyLooks();
}

void GridView::SetFooterHeight(int height)
{
    m_footerHeight = std::max(height, 1);
    ApplyLooks();
}

void GridView::SetEditing(bool on)
{
    m_editing = on;
    if (!on) {
        // Closes an open editor in either table without writing its pending text.
        for (GridDelegate* g : {d->delegate, d->frozen->Delegate()}) {
            if (CustomEdit* e = g->OpenEditor())
                emit g->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
        }
    }
    viewport()->update();
}

void GridView::SetRowSelect(bool on)
{
    m_rowSelect = on;
    // A multiple selection is made of whole rows, whatever the row setting says. Both tables need
    // the same behaviour because they share the selection.
    setSelectionBehavior(on || m_multiSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    d->frozen->setSelectionBehavior(selectionBehavior());
    SyncCurrentFromDataSet();
}

void GridView::SetMultiSelect(bool on)
{
    if (on == m_multiSelect)
        return;
    m_multiSelect = on;
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(this), static_cast<QAbstractItemView*>(d->frozen)}) {
        v->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        v->setSelectionBehavior(on || m_rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    }
    if (!on) {
        // back to the focused row alone
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            QScopedValueRollback guard(d->syncingCurrent, true);
            selectionModel()->setCurrentIndex(current, CursorSelectionFlags());
        }
    }
}

QItemSelectionModel::SelectionFlags GridView::CursorSelectionFlags() const
{
    if (m_multiSelect) {
        // a selection of several rows stays while the cursor moves by code
        int rows = 0;
        // Counts rows over the ranges and stops at the second one. A selection of at most one row
        // is replaced and follows the cursor.
        for (const QItemSelectionRange& range : selectionModel()->selection()) {
            rows += range.height();
            if (rows > 1)
                return QItemSelectionModel::NoUpdate;
        }
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    // NoUpdate has the value 0, so without row selection the flags stay at plain ClearAndSelect
    // and the single cell is selected.
    return QItemSelectionModel::ClearAndSelect |
           (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
}

QList<int> GridView::SelectedRows() const
{
    QList<int> rows;
    const int modelRows = m_model->rowCount();
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // A range may reach past the rows the model has at the moment; those are left out.
            if (row < modelRows)
                rows.append(row);
        }
    }
    // Ranges come in any order and may overlap: 5 to 6 and 2 to 5 give 2, 3, 4, 5, 6 with 5 listed
    // once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<int> out;
    out.reserve(rows.size());
    for (int row : rows) {
        // Callers get dataset rows, not model rows. A model row with no counterpart in the dataset
        // is dropped.
        const int dsRow = m_model->DataSetRow(row);
        if (dsRow >= 0)
            out.append(dsRow);
    }
    return out;
}

bool GridView::IsRowSelected(int dataSetRow) const
{
    const int row = m_model->ModelRow(dataSetRow);
    if (row < 0 || row >= m_model->rowCount())
        return false;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (row >= range.top() && row <= range.bottom())
            return true;
    }
    return false;
}

QList<Variant> GridView::SelectedValues(const QString& fieldName) const
{
    QList<Variant> values;
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return values;
    // The values follow the order of SelectedRows with one entry per row, null values included, so
    // both lists can be read side by side.
    Field& field = ds->FieldByName(fieldName);
    for (int row : SelectedRows())
        values.append(ds->ValueAt(row, field.Index()));
    return values;
}

void GridView::SelectAllRows()
{
    const int rows = m_model->rowCount(), columns = m_model->columnCount();
    // Without rows or columns there is no last cell to span the selection to.
    if (!m_multiSelect || rows == 0 || columns == 0)
        return;
    selectionModel()->select(QItemSelection(m_model->index(0, 0), m_model->index(rows - 1, columns - 1)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void GridView::ClearSelection()
{
    selectionModel()->clearSelection();
}

void GridView::RememberSelection()
{
    d->selectedIds.clear();
    d->selectedStore = nullptr;
    ClientDataSet* ds = DataSet();
    if (!m_multiSelect || !ds || !ds->Active())
        return;
    for (int row : SelectedRows()) {
        const Bookmark b = ds->BookmarkAt(row);
        // A row without a bookmark could not be found again later and is not remembered.
        if (b.IsEmpty())
            continue;
        d->selectedStore = b.store;
        d->selectedIds.insert(b.id);
    }
}

void GridView::RestoreSelection()
{
    ClientDataSet* ds = DataSet();
    QItemSelection selection;
    if (m_multiSelect && ds && ds->Active() && !d->selectedIds.isEmpty()) {
        const int columns = m_model->columnCount();
        // One pass over the records with a set lookup for each, instead of a search through the
        // dataset for each remembered record.
        for (int row = 0; row < ds->RecordCount() && columns > 0; ++row) {
            const Bookmark b = ds->BookmarkAt(row);
            if (b.store != d->selectedStore || !d->selectedIds.contains(b.id))
                continue;
            const int at = m_model->ModelRow(row);
            selection.merge(QItemSelection(m_model->index(at, 0), m_model->index(at, columns - 1)),
                            QItemSelectionModel::Select);
        }
    }
    if (m_multiSelect) {
        // none of them left: the focused row alone, as after a click
        const int current = m_model->CurrentRow();
        if (selection.isEmpty() && current >= 0 && m_model->columnCount() > 0)
            selection.select(m_model->index(current, 0), m_model->index(current, m_model->columnCount() - 1));
        // Keeps the selectionChanged handler quiet, so that the selection is remembered and
        // reported once, by the two calls at the end.
        QScopedValueRollback guard(d->rereading, true);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // Remembering anew drops the ids of records that no longer exist.
    RememberSelection();
    emit SelectionChanged();
}

GridStyle* GridView::Style(StyleSlot slot) const
{
    return slot >= 0 && slot < StyleSlotCount ? d->styles[size_t(slot)].data() : nullptr;
}

void GridView::SetStyle(StyleSlot slot, GridStyle* style)
{
    if (slot < 0 || slot >= StyleSlotCount)
        return;
    auto& held = d->styles[size_t(slot)];
    if (held)
        disconnect(held, nullptr, this, nullptr);
    held = style;
    if (style)
        connect(style, &GridStyle::Changed, this, [this] { ApplyLooks(); });
    ApplyLooks();
}

void GridView::ApplyLooks()
{
    if (IsUpdateLocked()) {
        d->looksDirty = true;
        return;
    }
    setTextElideMode(m_cellEllipsis ? Qt::ElideRight : Qt::ElideNone);
    d->frozen->setTextElideMode(textElideMode());
    for (QHeaderView* h : {static_cast<QHeaderView*>(d->header), d->frozen->horizontalHeader()}) {
        const GridStyle* hs = Style(Header);
        h->setFont(hs && hs->HasFont() ? hs->Font() : font());
        h->setVisible(m_showHeader);
        // The header's size hint depends on the header height and the band area, so its geometry
        // has to be asked for again.
        h->updateGeometry();
    }
    for (QHeaderView* v : {static_cast<QHeaderView*>(d->indicator), d->frozen->verticalHeader()}) {
        v->setDefaultSectionSize(m_rowHeight);
        v->setMinimumSectionSize(1);
    }
    d->indicator->setVisible(m_showIndicator);
    // Starts from the view's palette instead of the viewport's present one, so the colours of a
    // style that was taken away do not linger.
    QPalette pal = palette();
    if (const GridStyle* bg = Style(Background); bg && bg->HasColor())
        pal.setColor(QPalette::Base, bg->Color());
    if (const GridStyle* s = Style(Selection)) {
        if (s->HasColor())
            pal.setColor(QPalette::Active, QPalette::Highlight, s->Color());
        if (s->HasTextColor())
            pal.setColor(QPalette::Active, QPalette::HighlightedText, s->TextColor());
    }
    if (const GridStyle* s = Style(Inactive)) {
        if (s->HasColor())
            pal.setColor(QPalette::Inactive, QPalette::Highlight, s->Color());
        if (s->HasTextColor())
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText, s->TextColor());
    }
    viewport()->setPalette(pal);
    d->frozen->viewport()->setPalette(pal);
    // Lays out the table at once, since footer, header or band heights may have changed; the
    // repaints below then find the new places.
    updateGeometries();
    d->frozen->updateGeometry();
    viewport()->update();
    d->header->viewport()->update();
    d->frozen->viewport()->update();
    d->footer->update();
}

// ---- updates

void GridView::BeginUpdate()
{
    // Calls may be nested. The first one stops painting, and the EndUpdate that brings the count
    // back to 0 starts it again.
    if (m_updateCount++ == 0)
        setUpdatesEnabled(false);
}

void GridView::EndUpdate()
{
    // A surplus EndUpdate is ignored, so the count does not fall below 0 and the next BeginUpdate
    // works as usual.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount > 0)
        return;
    // The flags are copied and cleared before the work. The lock is already off here, so the
    // functions called below do their job instead of setting the flags again.
    const bool structure = d->structureDirty, sizes = d->sizesDirty, looks = d->looksDirty;
    d->structureDirty = d->sizesDirty = d->looksDirty = false;
    if (structure)
        StructureChanged();
    else if (sizes)
        SyncColumns();
    if (looks)
        ApplyLooks();
    // A caption changed during the lock leaves no flag, so the header sections are announced once
    // as a whole. After a structure change the columns have been renewed anyway.
    if (!structure) {
        emit m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, int(m_columns.size()) - 1));
        d->summariesValid = false;
    }
    setUpdatesEnabled(true);
    viewport()->update();
    d->footer->update();
}

// ---- current row

void GridView::SyncCurrentFromDataSet()
{
    if (d->syncingCurrent)
        return;
    QScopedValueRollback guard(d->syncingCurrent, true);
    d->indicator->viewport()->update();
    const int row = m_model->CurrentRow();
    // With no current row or no columns the view must not keep a current cell.
    if (row < 0 || m_columns.isEmpty()) {
        if (currentIndex().isValid())
            selectionModel()->clearCurrentIndex();
        return;
    }
    // The current column is kept as long as it is shown; otherwise the first shown column in
    // display order takes its place. With each column hidden, no cell becomes current.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || d->header->isSectionHidden(column)) {
        column = -1;
        for (GridColumn* c : DisplayOrder()) {
            if (!d->header->isSectionHidden(c->Index())) {
                column = c->Index();
                break;
            }
        }
        if (column < 0)
            return;
    }
    const QModelIndex target = m_model->index(row, column);
    if (target != currentIndex())
        selectionModel()->setCurrentIndex(target, CursorSelectionFlags());
    // Scrolls even when the cell is unchanged, because its row may have been scrolled out of
    // sight.
    scrollTo(target);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    d->indicator->viewport()->update();
    if (current.column() != previous.column())
        emit FocusedColumnChanged(m_model->ColumnAt(current.column()));
    if (current.isValid()) {
        GridColumn* c = m_model->ColumnAt(current.column());
        // The keyboard focus goes to the table that shows the current cell, so typing and editors
        // end up in the visible one of the two.
        const bool fixed = c && c->Fixed();
        if (fixed && hasFocus())
            d->frozen->setFocus();
        else if (!fixed && d->frozen->hasFocus())
            setFocus();
    }
    // Moves made by code, moves that follow the dataset and moves within the same row end here.
    // What is left is the user choosing another row, and the dataset has to follow.
    if (d->syncingCurrent || m_model->FollowingDataSet() || !current.isValid() ||
        current.row() == m_model->CurrentRow())
        return;
    {
        QScopedValueRollback guard(d->syncingCurrent, true);
        try {
            // MoveTo may throw, for example when leaving the row means storing it and that fails.
            // The error is reported, and the call after this block brings the current cell back to
            // the row the dataset is on.
            m_model->MoveTo(current.row());
        } catch (...) {
            ReportCurrentException(this);
        }
    }
    // The guard has to be gone by now, since this call returns at once while syncingCurrent is
    // set.
    SyncCurrentFromDataSet();
}

bool GridView::HandleKey(QKeyEvent* event)
{
    ClientDataSet* ds = DataSet();
    // Serves both tables. Escape in a cell without an open editor gives up the changes to the
    // whole record; in any other state the key goes on to the table.
    if (event->key() == Qt::Key_Escape && ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
        try {
            ds->Cancel();
        } catch (...) {
            ReportCurrentException(this);
        }
        return true;
    }
    return false;
}

namespace {

// Opens the editor of a cell that takes one: a read-only cell or a check
// box opens none, and the view is asked for none (its edit() warns
// "editing failed" for them).
void OpenEditorOf(GridView& view, const QModelIndex& index)
{
    if (!(index.flags() & Qt::ItemIsEditable))
        return;
    const GridColumn* c = view.Model()->ColumnAt(index.column());
    if (!c || c->EditorKind() == EditorKind::CheckBox)
        return;
    view.edit(index);
}

} // namespace

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(event))
        return;
    const bool enter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    // While an editor is open, Enter belongs to the delegate's event filter. With Ctrl held the
    // key keeps Qt's own meaning.
    if (enter && m_enterMovesOn && !(event->modifiers() & Qt::ControlModifier) && state() != EditingState) {
        GoToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::GoToNextCell()
{
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    // moveCursor returns the current cell when there is no next one. The view then stays on the
    // last cell and, with permanent editors, opens its editor again, which the commit has just
    // closed. After a real move the CurrentChanged trigger opens the editor.
    if (next.isValid() && next != currentIndex())
        selectionModel()->setCurrentIndex(next, CursorSelectionFlags());
    else if (m_alwaysEditor && currentIndex().isValid() && state() != EditingState)
        OpenEditorOf(*this, currentIndex());
}

void GridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (m_alwaysEditor && state() != EditingState && currentIndex().isValid())
        OpenEditorOf(*this, currentIndex());
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    // The table wraps from the last cell of the last row to the first row:
    // the next cell of the last one is none.
    if (action == MoveNext && current.isValid() && next.isValid() && next.row() < current.row())
        return current;
    // The mirror case: stepping back from the first cell would wrap to the last row.
    if (action == MovePrevious && current.isValid() && next.isValid() && next.row() > current.row())
        return current;
    return next;
}

void GridView::SetAlwaysShowEditor(bool on)
{
    m_alwaysEditor = on;
    QAbstractItemView::EditTriggers triggers = editTriggers();
    // With this trigger Qt opens an editor whenever the current cell changes. The cell that is
    // current now does not change, so its editor is opened by hand below.
    triggers.setFlag(QAbstractItemView::CurrentChanged, on);
    setEditTriggers(triggers);
    if (on && hasFocus() && state() != EditingState && currentIndex().isValid())
        OpenEditorOf(*this, currentIndex());
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    d->delegate->SetClosing(editor);
    QTableView::closeEditor(editor, hint);
    d->delegate->SetClosing(nullptr);
}

void GridView::CommitOpenEditor()
{
    // Called while the dataset posts: errors stop the post.
    for (GridDelegate* g : {d->delegate, d->frozen->Delegate()}) {
        // The editor may be in either table. Commit is called and not TryCommit, so that the
        // exception reaches the code that posts.
        if (CustomEdit* e = g->OpenEditor())
            g->Commit(e);
    }
}

// ---- geometry and scrolling

void GridView::updateGeometries()
{
    // Our own margin change below comes back here: the outer call finishes.
    if (d->inGeometry)
        return;
    QScopedValueRollback guard(d->inGeometry, true);
    // The table view lays out headers and scroll bars for a viewport that
    // reaches the bottom; the footer then takes its row below the cells.
    QTableView::updateGeometries();
    const QMargins m = viewportMargins();
    const int bottom = m_showFooter ? m_footerHeight : 0;
    // Setting the margins starts another layout, so it is done just when the footer's height
    // really differs.
    if (m.bottom() != bottom)
        setViewportMargins(m.left(), m.top(), m.right(), bottom);
    const QRect vg = viewport()->geometry();
    // The base placed the indicator for the taller viewport; it has to end where the cells now
    // end.
    if (!d->indicator->isHidden())
        d->indicator->setGeometry(vg.left() - d->indicator->width(), vg.top(), d->indicator->width(), vg.height());
    // Whole rows per page over the viewport the footer leaves.
    const int rows = m_model->rowCount();
    // Rows that show in part do not count. A viewport 200 high with rows of 18 holds 11 whole
    // rows, so 100 rows scroll from 0 to 89 and the last row can come fully into view.
    const int perPage = std::max(1, viewport()->height() / std::max(1, m_rowHeight));
    verticalScrollBar()->setRange(0, std::max(0, rows - perPage));
    verticalScrollBar()->setPageStep(perPage);
    UpdateOverlays();
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    UpdateOverlays();
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    GridColumn* c = m_model->ColumnAt(index.column());
    // Remembered because the base scrolls to the section beneath the overlay. A frozen cell is
    // visible at any horizontal position, so the old one is put back.
    const int h = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (c && c->Fixed()) {
        horizontalScrollBar()->setValue(h);
        return;
    }
    const int fixed = FixedWidth();
    // For the base a cell is visible from the viewport's left edge on, but the overlay covers that
    // part. With 100 pixels frozen and the cell at 40, the bar goes back by 60 and the cell starts
    // right beside the frozen block.
    const int x = columnViewportPosition(index.column());
    if (fixed > 0 && x < fixed)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixed - x));
}

// ---- painting

void GridView::PaintGridLines(QTableView* view, QPainter& p) const
{
    if (m_gridLines == platform::ui::GridLines::None || m_model->rowCount() == 0)
        return;
    // Positions come from the headers of the table being painted, so the same code serves the view
    // and the overlay.
    const QHeaderView* hh = view->horizontalHeader();
    const QHeaderView* vh = view->verticalHeader();
    const int w = m_gridLineWidth;
    const QColor color = GridLineColor();
    int right = 0;
    // Finds the right edge of the last shown section, where the horizontal lines stop instead of
    // running on into the empty space.
    for (int v = hh->count() - 1; v >= 0; --v) {
        const int logical = hh->logicalIndex(v);
        if (!hh->isSectionHidden(logical)) {
            right = hh->sectionViewportPosition(logical) + hh->sectionSize(logical);
            break;
        }
    }
    const int height = view->viewport()->height();
    // logicalIndexAt gives -1 where there is no row. The first row then counts as 0, and a grid
    // that does not fill its height ends at its last row.
    const int firstRow = std::max(0, vh->logicalIndexAt(0));
    int lastRow = vh->logicalIndexAt(height - 1);
    if (lastRow < 0)
        lastRow = m_model->rowCount() - 1;
    const int bottom = vh->sectionViewportPosition(lastRow) + vh->sectionSize(lastRow);
    if (m_gridLines == platform::ui::GridLines::Both || m_gridLines == platform::ui::GridLines::Horizontal) {
        for (int r = firstRow; r <= lastRow; ++r) {
            // The line lies inside the row at its lower edge: a row at y 36, 18 high, with a line
            // of 1 has it at 53. Editors leave this strip free.
            const int y = vh->sectionViewportPosition(r) + vh->sectionSize(r) - w;
            p.fillRect(QRect(0, y, right, w), color);
        }
    }
    if (m_gridLines == platform::ui::GridLines::Both || m_gridLines == platform::ui::GridLines::Vertical) {
        for (int v = 0; v < hh->count(); ++v) {
            const int logical = hh->logicalIndex(v);
            if (hh->isSectionHidden(logical))
                continue;
            const int x = hh->sectionViewportPosition(logical) + hh->sectionSize(logical) - w;
            p.fillRect(QRect(x, 0, w, bottom), color);
        }
    }
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    QPainter p(viewport());
    PaintGridLines(this, p);
    // A text of blanks counts as none, which is how a caller can switch the message off.
    if (m_model->rowCount() == 0 && !m_noDataText.trimmed().isEmpty()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(viewport()->rect().adjusted(4, 8, -4, 0), Qt::AlignHCenter | Qt::AlignTop, m_noDataText);
    }
}

QString GridView::CellHintAt(const QPoint& pos) const
{
    if (!m_cellHints)
        return QString();
    const QTableView* view = this;
    QPoint at = pos;
    // Within the overlay's width the cell on top counts, not the scrolled one hidden beneath it.
    if (d->frozen->isVisible() && pos.x() < d->frozen->width())
        view = d->frozen;
    const QModelIndex index = view->indexAt(at);
    if (!index.isValid())
        return QString();
    GridColumn* c = m_model->ColumnAt(index.column());
    if (!c || c->EditorKind() == EditorKind::CheckBox)
        return QString();
    const QString text = m_model->CellText(index.row(), index.column());
    if (text.isEmpty())
        return QString();
    const QVariant fontData = index.data(Qt::FontRole);
    const QFontMetrics fm(fontData.isValid() ? fontData.value<QFont>() : view->font());
    // The hint is meant for texts that are cut off. With a margin of 3 on either side a column 64
    // wide leaves 58 pixels, and a longer text is returned as the hint.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int available = view->visualRect(index).width() - 2 * margin;
    return fm.horizontalAdvance(text) > available ? text : QString();
}

bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(event);
        const QString hint = CellHintAt(he->pos());
        if (!hint.isEmpty())
            QToolTip::showText(he->globalPos(), hint, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

// ---- summaries

Variant GridView::SummaryOf(const GridColumn* column) const
{
    // Values are computed per column when first asked for and stay until the flag is cleared, so
    // painting the footer again does not go through the rows again.
    if (!d->summariesValid) {
        d->summaries.clear();
        d->summariesValid = true;
    }
    if (auto it = d->summaries.constFind(column); it != d->summaries.constEnd())
        return it.value();
    const int col = int(m_columns.indexOf(const_cast<GridColumn*>(column)));
    const SummaryKind kind = column->Summary();
    Variant result = Variant::Null();
    if (col >= 0 && kind != SummaryKind::None && column->GetField()) {
        const int rows = m_model->rowCount();
        long long count = 0;
        bool allCurrency = true, allOrdinal = true, overflow = false;
        Currency csum;
        // Decimal fields (money columns of six decimals) sum exactly: each
        // value is the decimal of its field's scale, so 0.1 + 0.2 is 0.3.
        const Field* field = column->GetField();
        // -1 for fields that are not decimals, which also turns the decimal sum off from the
        // start.
        const int scale = field->DataType() == FieldType::FMTBcd && field->Size() > 0 ? field->Size() : -1;
        bool allDecimal = scale >= 0;
        Decimal dsum;
        long long isum = 0;
        double sum = 0, comp = 0;   // compensated (Neumaier) sum of doubles
        Variant best;
        // Straight through the dataset's rows, plus the record being inserted.
        ClientDataSet* ds = DataSet();
        const int fieldIndex = column->GetField()->Index();
        const int insertRow = m_model->InsertRow();
        // The record being inserted is a row of the model but is read separately. With 10 model
        // rows, one of them the insert row, at most 9 are read from the dataset.
        const int dsRows = std::min(ds->RecordCount(), rows - (insertRow >= 0 ? 1 : 0));
        for (int r = insertRow >= 0 ? -1 : 0; r < dsRows; ++r) {
            // r = -1 stands for the record being inserted, whose value comes from the field
            // itself.
            const Variant v = r < 0 ? column->GetField()->Value() : ds->ValueAt(r, fieldIndex);
            if (v.IsEmpty())
                continue;
            ++count;
            if (kind == SummaryKind::Count)
                continue;
            if (kind == SummaryKind::Min || kind == SummaryKind::Max) {
                // An unassigned best means no value has been seen yet, so the first one is taken
                // without a comparison.
                const int cmp = best.IsUnassigned() ? 0 : Variant::Compare(v, best);
                if (best.IsUnassigned() || (kind == SummaryKind::Min ? cmp < 0 : cmp > 0))
                    best = v;
                continue;
            }
            double x = 0;
            try {
                x = v.ToDouble();
            } catch (const std::exception&) {
                // A value that is not a number is left out altogether. Taking back its count keeps
                // it out of the average's divisor too.
                --count;
                continue;
            }
            const double t = sum + x;
            // comp gathers what rounding cuts off. Adding 1 to a sum of 1e16 leaves the double at
            // 1e16, and comp takes up the missing 1.
            comp += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
            sum = t;
            // One value of another type rules the exact kind out for good, because its running sum
            // would from then on miss values. The double sum runs along for each value as the
            // fallback.
            if (v.Type() != VariantType::Currency)
                allCurrency = false;
            if (!v.IsOrdinal())
                allOrdinal = false;
            if (allCurrency && !overflow) {
                try {
                    csum += v.ToCurrency();
                } catch (const std::exception&) {
                    overflow = true;
                }
            }
            if (allDecimal) {
                try {
                    dsum += Decimal::FromDouble(x).Round(scale);
                } catch (const std::exception&) {
                    allDecimal = false;
                }
            }
            // On overflow the stored sum has wrapped around, so the flag is cleared and isum is
            // not used.
            if (allOrdinal && __builtin_add_overflow(isum, v.ToInt64(), &isum))
                allOrdinal = false;
        }
        const double total = sum + comp;
        switch (kind) {
        case SummaryKind::Count:
            result = Variant(count);
            break;
        case SummaryKind::Min:
        case SummaryKind::Max:
            result = best.IsUnassigned() ? Variant::Null() : best;
            break;
        case SummaryKind::Sum:
            if (count == 0)
                break;
            // The exact sums come first: currency, then 64-bit integers, then decimals. The
            // compensated double serves mixed or overflowing columns.
            if (allCurrency && !overflow)
                result = Variant(csum);
            else if (allOrdinal)
                result = Variant(isum);
            else if (allDecimal)
                result = Variant(dsum.ToDouble());
            else
                result = Variant(total);
            break;
        case SummaryKind::Average:
            // The exact total is divided with the larger of 6 and the field's scale: a scale of 2
            // passes 6, one of 8 passes 8.
            if (count > 0 && allDecimal)
                result = Variant(Decimal::Divide(dsum, Decimal::FromInteger(count), std::max(scale, 6)).ToDouble());
            else if (count > 0)
                result = Variant(total / double(count));
            break;
        case SummaryKind::None:
            break;
        }
    }
    // A null result is stored as well, so an empty column is not computed at each paint.
    d->summaries.insert(column, result);
    return result;
}

// ------------------------------------------------------------------ bands

GridBand::GridBand(BandedGridView* view) : QObject(view), m_view(view) {}

GridBand::~GridBand() = default;

void GridBand::SetCaption(const QString& caption)
{
    m_caption = caption;
    // The caption does not affect the band's width, so a repaint will do. Either header may show
    // the band, so both are told.
    m_view->d->header->viewport()->update();
    m_view->d->frozen->horizontalHeader()->viewport()->update();
}

void GridBand::SetVisible(bool on)
{
    if (m_visible == on)
        return;
    m_visible = on;
    // The layout is renewed before the signal, so a listener that asks for positions finds the new
    // ones.
    m_view->StructureChanged();
    emit m_view->BandSizeChanged(this);
}

void GridBand::SetFixed(bool on)
{
    if (m_fixed == on)
        return;
    m_fixed = on;
    m_view->StructureChanged();
}

int GridBand::Index() const
{
    return int(m_view->m_bands.indexOf(const_cast<GridBand*>(this)));
}

void GridBand::SetIndex(int index)
{
    auto& list = m_view->m_bands;
    const int from = int(list.indexOf(this));
    // An index out of range goes to the nearest end: with 3 bands, 7 becomes 2 and -1 becomes 0.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (from < 0 || from == index)
        return;
    list.move(from, index);
    m_view->StructureChanged();
}

QList<GridColumn*> GridBand::Columns() const
{
    // Gathered anew at each call from the view's columns. The band keeps no list of its own that
    // would have to follow moved or removed columns.
    QList<GridColumn*> out;
    for (int i = 0; i < m_view->ColumnCount(); ++i) {
        GridColumn* c = m_view->Columns(i);
        if (c->Band() == this)
            out.append(c);
    }
    return out;
}

int GridBand::Width() const
{
    // The sum of the visible columns' widths, regardless of whether the band itself is shown.
    int w = 0;
    for (GridColumn* c : Columns()) {
        if (c->Visible())
            w += c->Width();
    }
    return w;
}

BandedGridView::BandedGridView(QWidget* parent) : GridView(parent) {}

BandedGridView::~BandedGridView()
{
    // Runs before ~GridView, so the columns still exist. They hold their band by QPointer, which
    // turns null here.
    qDeleteAll(m_bands);
    m_bands.clear();
}

GridBand* BandedGridView::Bands(int index) const
{
    return index >= 0 && index < m_bands.size() ? m_bands[index] : nullptr;
}

GridBand* BandedGridView::CreateBand(const QString& caption)
{
    auto* band = new GridBand(this);
    band->m_caption = caption;
    m_bands.append(band);
    // The first band makes the band area appear, so the header's height has to be renewed in
    // addition to the columns.
    ApplyLooks();
    StructureChanged();
    return band;
}

void BandedGridView::RemoveBand(GridBand* band)
{
    if (!m_bands.removeOne(band))
        return;
    // The band's columns are not deleted. Their band pointer turns null, so DisplayOrder no longer
    // lists them and they stay hidden until they are given another band.
    delete band;
    ApplyLooks();
    StructureChanged();
}

void BandedGridView::SetShowBandHeaders(bool on)
{
    m_showBandHeaders = on;
    ApplyLooks();
}

void BandedGridView::SetBandHeaderHeight(int height)
{
    m_bandHeaderHeight = std::max(height, 1);
    ApplyLooks();
}

void BandedGridView::SetBandHeaderEndEllipsis(bool on)
{
    m_bandEllipsis = on;
    ApplyLooks();
}

QRect BandedGridView::BandRect(const GridBand* band) const
{
    if (!band || band->m_view != this || BandAreaHeight() == 0)
        return QRect();
    // A frozen band is shown by the overlay, so its place is measured in that header, relative to
    // the header's own viewport.
    const QHeaderView* header = band->Fixed() ? d->frozen->horizontalHeader() : horizontalHeader();
    return BandRectIn(header, band, BandAreaHeight());
}

bool BandedGridView::HasBandSizeChangedHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&BandedGridView::BandSizeChanged));
}

int BandedGridView::BandAreaHeight() const
{
    // Without bands the area vanishes even if band headers are switched on, and the column
    // captions start at the top.
    return m_showBandHeaders && !m_bands.isEmpty() ? m_bandHeaderHeight : 0;
}

QList<GridColumn*> BandedGridView::DisplayOrder() const
{
    QList<GridColumn*> order;
    // Frozen bands come first, then the others, and within a band the columns keep their order in
    // the view. With a and c in one band and b in a frozen one the result is b, a, c. Columns
    // without a band or in a hidden one are missing, which SyncColumns takes as hidden.
    for (int pass = 0; pass < 2; ++pass) {
        for (GridBand* band : m_bands) {
            if (band->Fixed() != (pass == 0) || !band->Visible())
                continue;
            order.append(band->Columns());
        }
    }
    return order;
}

void BandedGridView::ColumnResized(GridColumn* column)
{
    GridView::ColumnResized(column);
    // A column's new width changes the width of its band, so both signals are sent, the column's
    // first.
    if (column->Band())
        emit BandSizeChanged(column->Band());
}

} // namespace platform::ui
