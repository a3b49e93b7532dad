// TVoucherEntryFrame: the shared frame of the voucher and the voucher
// template entry forms (VoucherEntryFrame.h).

#include "modules/voucherdesk/entry/VoucherEntryFrame.h"

#include "controls/forms/QXFrameSettings.h"
#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "modules/voucherdesk/entry/FinSetAcctShowTypeForm.h"
#include "modules/voucherdesk/lines/LineValues.h"
#include "modules/voucherdesk/lines/VoucherFormWidgets.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTimer>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;
using platform::ui::TextEdit;

namespace {

// Taken off the form's height before the frame is laid out; PlaceFrame clamps the remainder at 0,
// so a form lower than the toolbar gives an empty frame and no negative heights.
constexpr int kToolbarHeight = 31;
// The line panel's width beside the grid.
constexpr int kPanelWidth = 237;
// The width of the header's content and of each of its outer columns.
constexpr int kHeaderContent = 838;
// Half of kHeaderContent: the two outer columns together fill the content width, and
// ArrangeHeaderColumns shares out what is left. Change both values together, or the gap between
// the columns no longer matches the spare space.
constexpr int kHeaderColumn = 419;

} // namespace

TVoucherEntryFrame::TVoucherEntryFrame(const FrameTraits& traits, QWidget* parent) : TBillEntryForm(parent), m_traits(traits)
{
    // The row timer is the one thing created here. The panels, grid and editors come from
    // BuildForm, which is why ArrangeFrame and ReleaseFrame test some of them for null.
    tiItemChanged = VoucherFormWidgets::MakeRowTimer(this, m_traits.rowTimerMs, [this] { ItemTimerFired(); });
}

TVoucherEntryFrame::~TVoucherEntryFrame() = default;

// ------------------------------------------------------------------ building

void TVoucherEntryFrame::BuildForm()
{
    // The balancing actions come first ("=" and Ctrl+=, read by the key
    // preview), then the form's own.
    const auto action = [this](QAction*& a, const char* name, const QString& hint) {
        // The text is just a caption. No shortcut is set on either action; DoKeyDown reads the
        // keys itself and calls the balancing methods directly.
        a = new QAction(QStringLiteral("="), this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        addAction(a);
    };
    action(actEValue, "actEValue", QString::fromUtf16(m_traits.balanceHint));
    action(actEEValue, "actEEValue", QString());
    // actEValue goes with Ctrl+= and balances the line; actEEValue goes with the plain "=" and
    // balances the focused side. DoKeyDown must keep the same pairing.
    connect(actEValue, &QAction::triggered, this, [this] { BalanceLine(); });
    connect(actEEValue, &QAction::triggered, this, [this] { BalanceFocusedSide(); });
    BuildActions();
    BuildToolbar();
    // Fills plLeft, plRight, plClient and the splitters. The header, the grid and the strips are
    // created as children of plClient, so this has to run before those steps.
    VoucherFormWidgets::MakeFramePanels(this, this, plLeft, spLeft, plRight, spRight, plClient);
    BuildHeader();
    SetUpLineGrid();
    BuildLinePanel();
    BuildBottom();
    // Needs both the layout selector and the grid: it writes the layout number into the grid's tag
    // and builds the columns from there.
    SelectLineLayout(1);
    FinishBuild();
    // Comes last because a resize leads to PlaceFrame, which uses plHeader, plBottom and
    // lbItemLine without testing them.
    resize(1185, 700);
}

// Creates the toolbar panels and a row of buttons from the list. Every entry holds the address of
// a button pointer, which is filled in here so that the caller can reach the button later.
void TVoucherEntryFrame::BuildToolbarRow(std::initializer_list<ToolButton> buttons)
{
    plModuleToolbar = VoucherFormWidgets::MakePanel(this, "plModuleToolbar");
    plToolbar = VoucherFormWidgets::MakePanel(plModuleToolbar, "plToolbar");
    auto* row = new QHBoxLayout(plToolbar);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(1);
    for (const ToolButton& b : buttons) {
        *b.button = VoucherFormWidgets::MakeButton(plToolbar, b.name, QString::fromUtf16(b.caption),
                                               QString::fromUtf16(b.hint), b.width);
        row->addWidget(*b.button);
        connect(*b.button, &TQXSpeedButton::OnClick, this, b.clicked);
    }
    // Gives the inner panel the size its buttons need; without it the panel would keep its default
    // size until something else sets it.
    plToolbar->adjustSize();
}

void TVoucherEntryFrame::BuildHeaderPanels()
{
    using VoucherFormWidgets::MakePanel;
    plHeader = MakePanel(plClient, "plHeader");
    plHeaderMid = MakePanel(plHeader, "plHeaderMid");
    plHeaderRMid = MakePanel(plHeader, "plHeaderRMid");
    plHeaderRight = MakePanel(plHeader, "plHeaderRight");
    // The two outer columns have a fixed size. plHeaderRMid gets none, because
    // ArrangeHeaderColumns stretches it to hold the spare width between them.
    plHeaderMid->setFixedSize(kHeaderColumn, m_traits.headerHeight);
    plHeaderRight->setFixedSize(kHeaderColumn, m_traits.headerHeight);
}

void TVoucherEntryFrame::BuildNumberEditors()
{
    using VoucherFormWidgets::MakeEditor;
    using VoucherFormWidgets::MakeLabel;
    // The editors are bound to the module's entry data set and placed in plHeaderRight, so the
    // data module must exist and BuildHeaderPanels must have run.
    ClientDataSet* e = &DataModule()->cdsEntry;
    QWidget* r = plHeaderRight;
    MakeLabel(r, QStringLiteral("凭证字"), "lbNumCa", 0, 1, 56);
    edNumCa = MakeEditor<LookupComboBox>(r, "edNumCa", e, "NumCa", 60, 1, 90);
    MakeLabel(r, QString::fromUtf16(m_traits.docNumCaption), "lbDocNum", 152, 1, m_traits.docNumLabelWidth);
    edDocNum = MakeEditor<TextEdit>(r, "edDocNum", e, "DocNum", m_traits.docNumX, 1, m_traits.docNumWidth);
    cbHandWrtten = new platform::ui::CheckBox(QString::fromUtf16(m_traits.handWrittenCaption), r);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(e, QStringLiteral("HandWrtten"));
    cbHandWrtten->setGeometry(278, 1, m_traits.handWrittenWidth, VoucherFormWidgets::EditorHeight);
    // Both change handlers are connected after their editors are bound, so a value loaded by the
    // binding itself does not reach HandWrittenClicked or NumCaChanged here.
    connect(cbHandWrtten, &platform::ui::CheckBox::EditValueChanged, this, [this] { HandWrittenClicked(); });
    connect(edNumCa, &LookupComboBox::EditValueChanged, this, [this] { NumCaChanged(); });
}

void TVoucherEntryFrame::BuildLineLayoutSelector(QWidget* parent, int y)
{
    edItShowOnly = VoucherFormWidgets::MakeEditor<LookupComboBox>(parent, "edItShowOnly", nullptr, nullptr, 0, y, 100);
    VoucherFormWidgets::BindList(edItShowOnly, &DataModule()->cdsItShow, "ItShow", "ItShowDesc");
    // The selector is bound to no data field and starts hidden. It still holds the current layout,
    // which SelectLineLayout writes and LineLayoutChanged reads back.
    edItShowOnly->setVisible(false);
    connect(edItShowOnly, &LookupComboBox::EditValueChanged, this, [this] { LineLayoutChanged(); });
}

// ------------------------------------------------------------------ header editors

void TVoucherEntryFrame::SetDocNumEditable()
{
    // A number can be typed only while a new voucher is being inserted and the hand-written box is
    // ticked; either condition alone leaves the editor read-only.
    const bool writable = cbHandWrtten->isChecked() && EditMode() == emInsert;
    SetEditorWritable(edDocNum, writable);
    // Without a focus policy a read-only number is skipped by Tab and by mouse clicks.
    edDocNum->setFocusPolicy(writable ? Qt::StrongFocus : Qt::NoFocus);
}

void TVoucherEntryFrame::SelectLineLayout(int layout)
{
    // Setting the value may already call LineLayoutChanged through the signal. The direct call
    // covers the case where the selector held this layout before and no change is reported;
    // running it twice just sets the same tag and rebuilds the columns.
    edItShowOnly->SetEditValue(Variant(layout));
    LineLayoutChanged();
}

void TVoucherEntryFrame::LineLayoutChanged()
{
    const Variant layout = edItShowOnly->EditValue();
    // An empty selector means layout 1 for forms with this trait. For the others it means no
    // choice, and the grid keeps its present tag and columns.
    if (m_traits.emptyLayoutIsFirst) {
        QXFrame::SetTag(grdItem, layout.IsNull() || layout.IsEmpty() ? 1 : layout.ToInt());
    } else {
        if (layout.IsEmpty())
            return;
        QXFrame::SetTag(grdItem, layout.ToInt());
    }
    // Runs after the tag is set, so the columns are built with the new layout number in place.
    BuildItemColumns();
}

// ------------------------------------------------------------------ keys

void TVoucherEntryFrame::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The keypad flag is removed so that "=" on the keypad acts like the one in the main block.
    // Other modifiers stay, so Shift or Alt with "=" matches neither balancing branch.
    const Qt::KeyboardModifiers mods = shift & ~Qt::KeypadModifier;
    if (key == Qt::Key_Equal && mods == Qt::NoModifier) {
        // A key of 0 tells the caller that the key was used, so that "=" is not typed into the
        // focused editor as well.
        key = 0;
        BalanceFocusedSide();
        return;
    }
    if (key == Qt::Key_Equal && mods == Qt::ControlModifier) {
        key = 0;
        BalanceLine();
        return;
    }
    // The form's own keys come after the balancing keys and before the base form's, and receive
    // the modifiers unchanged, keypad flag included.
    if (FormKeyDown(key, shift)) {
        key = 0;
        return;
    }
    TBillEntryForm::DoKeyDown(key, shift);
}

// ------------------------------------------------------------------ entry options

void TVoucherEntryFrame::ShowEntryOptions()
{
    TFinSetAcctShowTypeForm* dialog = TQXCustomForm::Create<TFinSetAcctShowTypeForm>(this);
    // RunOptionsDialog, when set, runs the dialog in place of exec and supplies the result.
    const int result = RunOptionsDialog ? RunOptionsDialog(*dialog) : dialog->exec();
    // The options are taken over while the dialog still exists; it is deleted just below and must
    // not be used by later steps.
    if (result == QDialog::Accepted && HasModule())
        EntryOptionsTaken();
    delete dialog;
    // Runs after a cancel too. ArrangeFrame reads the centring option afresh, so a changed option
    // shows at once without a resize.
    ArrangeFrame();
    if (m_traits.fitRowsAfterOptions)
        FitGridRows();
}

// ------------------------------------------------------------------ layout

void TVoucherEntryFrame::ArrangeFrame()
{
    // Does nothing before BuildForm has made plClient, during closing, or when a placement below
    // leads back here; the flag prevents that recursion and is reset on every way out.
    if (Closing() || m_arranging || !plClient)
        return;
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    // Positions count from 0, so index 26 is the 27th option. A shorter option text counts as not
    // centred.
    const bool centred = QXFrame::CAcctEnterOption.size() >= 27 && QXFrame::CAcctEnterOption[26] == u'1';
    PlaceFrame(ComputeFrameWidths(width(), QXFrame::CFormMinWidth, QXFrame::CFormMaxWidth, centred));
}

void TVoucherEntryFrame::PlaceFrame(const FrameWidths& w)
{
    const int h = std::max(0, height() - kToolbarHeight);
    const int clientLeft = VoucherFormWidgets::PlaceFrame({plModuleToolbar, plToolbar, plLeft, spLeft, plRight, spRight, plClient},
                                                      width(), height(), kToolbarHeight, w.central, w.left, w.right);
    m_rightPanelWidth = w.right;

    // Inside the central frame: the header, the grid beside the line panel,
    // the tag strip, the bottom panel and the filler strip at the very
    // bottom.
    const int cw = w.central;
    const int top = m_traits.headerHeight;
    plHeader->setGeometry(0, 0, cw, top);
    // isVisibleTo asks whether the panel would show if plClient did, so the answer is right even
    // before the form is on screen. A hidden bottom panel gives its height to the grid.
    const int bottom = plBottom->isVisibleTo(plClient) ? m_traits.bottomHeight : 0;
    const int filler = lbItemLine->height();
    // The 1 is the tag strip. With a frame height of 669, a header of 100, a bottom panel of 80
    // and a filler of 20, the grid gets 468: it ends at 568, the bottom panel runs from 569 to 649
    // and the filler ends at 669.
    const int gridHeight = std::max(0, h - top - 1 - bottom - filler);
    cxgItem->setGeometry(0, top, cw - kPanelWidth, gridHeight);
    if (plItemEnter) {
        plItemEnter->setGeometry(cw - kPanelWidth, top, kPanelWidth, gridHeight);
        const int title = cxgTitle ? cxgTitle->height() : 0;
        if (cxgTitle)
            cxgTitle->setGeometry(0, 0, kPanelWidth, title);
        // The scroll area takes what the title and the footer leave of the grid's height, never
        // less than 0.
        if (sbItemEnter)
            sbItemEnter->setGeometry(0, title, kPanelWidth, std::max(0, gridHeight - title - LinePanelFooterHeight()));
    }
    lbItemLineTag->setGeometry(0, top + gridHeight, cw, 1);
    plBottom->setGeometry(0, top + gridHeight + 1, cw, m_traits.bottomHeight);
    lbItemLine->setGeometry(0, h - filler, cw, filler);
    // The explanation and account columns share the grid's width.
    GridColumn* account = Column("ItAcctCode");
    // With this trait the name column takes the account's share of the width when the code column
    // is missing or hidden, so that the share does not go to a column nobody sees.
    if (m_traits.shareNameWhenCodeHidden && !(account && account->Visible()))
        account = Column("ItAcctName");
    VoucherFormWidgets::ShareLineColumns(*grdItem, Column("ItExplanation"), account, cw - kPanelWidth);
    // Reads plClient's width, so it has to follow the placing of the outer panels above.
    const int spareHalf = ArrangeHeaderColumns();
    PlaceFormParts(w, clientLeft, gridHeight, spareHalf);
}

int TVoucherEntryFrame::ArrangeHeaderColumns()
{
    // At a client width of 1000 this is 81: the right column starts at 500 and ends at 919, with
    // 81 free beyond it. At 800 it is -19; the gap is clamped to 0, but the negative value is
    // returned to PlaceFormParts as it is.
    const int spareHalf = (plClient->width() - kHeaderContent) / 2;
    plHeaderMid->move(0, 0);
    plHeaderRMid->setGeometry(plHeaderMid->x() + plHeaderMid->width(), 0, std::max(0, spareHalf), m_traits.headerHeight);
    plHeaderRight->move(plHeaderRMid->x() + plHeaderRMid->width(), 0);
    return spareHalf;
}

void TVoucherEntryFrame::FitGridRows()
{
    if (Closing() || !HasModule() || !grdItem)
        return;
    VoucherFormWidgets::FitLineRows(*cxgItem, *grdItem, *lbItemLine, *DataModule());
    // The frame is arranged again because its grid height depends on the height of lbItemLine,
    // which was handed to the row fitting.
    ArrangeFrame();
}

void TVoucherEntryFrame::resizeEvent(QResizeEvent* event)
{
    TBillEntryForm::resizeEvent(event);
    if (Closing())
        return;
    // Arranging first gives the grid its new size, so that the row fitting works from current
    // measures and not from those before the resize.
    ArrangeFrame();
    FitGridRows();
}

bool TVoucherEntryFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Dragging a splitter widens or narrows its side panel.
    if ((watched == spLeft || watched == spRight) && FilterSplitterDrag(static_cast<QWidget*>(watched), event))
        return true;
    return TBillEntryForm::eventFilter(watched, event);
}

void TVoucherEntryFrame::ArrangeLinePanelFor(LineDetailPanel::LinePanelState& state)
{
    // The scroll bar is kept away while editors are moved and hidden, since one appearing midway
    // would take width from the panel; it returns as needed at the end.
    sbItemEnter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    state.setWritable = [this](QWidget* editor, bool writable) { SetEditorWritable(editor, writable); };
    // The class IDs by slot are kept for PickSlot and EditSlotClass, so they must match the last
    // arrangement of the panel.
    SlotClassIDs = LineDetailPanel::ArrangeLinePanel(*this, state);
    sbItemEnter->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TVoucherEntryFrame::ReleaseFrame(bool stopRowTimer, const std::function<void()>& deleteDialogs)
{
    // Set first: the focus watch, resizeEvent, ArrangeFrame and FitGridRows check it and stay
    // quiet while the parts below are taken down.
    SetClosing(true);
    disconnect(m_focusWatch);
    if (stopRowTimer && tiItemChanged)
        tiItemChanged->stop();
    if (HasModule()) {
        ClientDataSet& lines = DataModule()->cdsItem;
        if (lines.Active()) {
            for (int i = 0; i < lines.FieldCount(); ++i) {
                // The field handlers are detached while the module is still there, so that nothing
                // in the later steps calls back into a form that is closing.
                lines.Fields(i).OnGetText = nullptr;
                lines.Fields(i).OnSetText = nullptr;
            }
        }
        lines.AfterOpen = nullptr;
    }
    if (grdItem)
        grdItem->OnGetContentStyle = nullptr;
    if (deleteDialogs)
        deleteDialogs();
    // The grid shows the module's lines, so it is released before the module that owns them is
    // deleted.
    ReleaseLineGrid();
    DeleteDataModule();
}

TVoucherEntryFrame::FrameWidths TVoucherEntryFrame::ComputeFrameWidths(int formWidth, int minWidth, int maxWidth, bool centred)
{
    FrameWidths w;
    // A form wider than minWidth gets a centre of exactly minWidth, and the rest is spare for the
    // side panels.
    if (minWidth < formWidth)
        w.central = minWidth;
    else if (formWidth > maxWidth)
        w.central = maxWidth;
    else
        w.central = formWidth;
    const int spare = formWidth - w.central;
    // With 185 spare, centring gives 89 on the left and 90 on the right, the odd pixel going
    // right; otherwise the right side gets 182. Below 30 no side width is assigned.
    if (spare >= 30) {
        if (centred) {
            w.left = (spare - 6) / 2;
            w.right = spare - w.left - 6;
        } else {
            w.right = spare - 3;
        }
    }
    return w;
}

bool TVoucherEntryFrame::FilterSplitterDrag(QWidget* splitter, QEvent* event)
{
    // The pointer is used only in the press and move cases, where the event is known to be a mouse
    // event.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_dragSplitter = splitter;
            // Global coordinates are used because the splitter moves under the mouse during the
            // drag, which would shift its local ones.
            m_dragStartX = int(mouse->globalPosition().x());
            m_dragStartWidth = SplitterStartWidth(splitter);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragSplitter == splitter) {
            const int dx = int(mouse->globalPosition().x()) - m_dragStartX;
            // The width is worked out from the start of the drag, so steps do not add up errors.
            // Moving 30 to the right from a width of 200 gives 230 for the left panel and 170 for
            // the right one.
            SplitterDragged(splitter, splitter == spLeft ? m_dragStartWidth + dx : m_dragStartWidth - dx);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Releasing any button ends the drag; a release without a drag is passed on.
        if (m_dragSplitter == splitter) {
            m_dragSplitter = nullptr;
            return true;
        }
        break;
    default: break;
    }
    return false;
}

QString TVoucherEntryFrame::AccountText(const ClientDataSet& lines, int showType)
{
    using LineValues::Text;
    switch (showType) {
    case 1:
        return Text(lines, "ItAcctCode");
    case 3:
        return Text(lines, "ItAcctCode") + QStringLiteral(" - ") + Text(lines, "ItAcctName");
    case 4:
        return Text(lines, "ItDesc");
    // Type 2 and unknown types show the account name. Type 3 joins code and name, as in "1001 -
    // Cash".
    default:
        return Text(lines, "ItAcctName");
    }
}

void TVoucherEntryFrame::BuildLineGrid(std::span<const LineGrid::LineColumnDef> columns)
{
    grdItem = LineGrid::MakeLineGrid(plClient, cxgItem, DataModule()->cdsItem, columns);
    // The explanation list and the account picker are the columns' buttons.
    GridColumn* explanation = Column("ItExplanation");
    // The explanation column and the one named by accountButtonField are used untested, so every
    // column set passed in must contain both.
    explanation->SetEditorKind(platform::ui::EditorKind::Button);
    connect(explanation, &GridColumn::ButtonClick, this, [this](int) { ExplanationButtonClicked(); });
    GridColumn* account = Column(m_traits.accountButtonField);
    account->SetEditorKind(platform::ui::EditorKind::Button);
    connect(account, &GridColumn::ButtonClick, this, [this](int) { AccountButtonClicked(); });
    // Entering and leaving the grid: the view or one of its cell editors.
    m_focusWatch = LineGrid::WatchGridFocus(
        this, grdItem, [this] { return Closing(); }, [this] { GridEntered(); }, [this] { GridLeft(); });
    connect(grdItem, &platform::ui::GridView::FocusedColumnChanged, this,
            [this](GridColumn* column) { FocusedColumnChanged(column); });
    connect(grdItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { FocusedLineChanged(); });

    lbItemLineTag = new QLabel(plClient);
    lbItemLineTag->setObjectName(QStringLiteral("lbItemLineTag"));
    lbItemLine = new QLabel(plClient);
    lbItemLine->setObjectName(QStringLiteral("lbItemLine"));
    lbItemLine->setAutoFillBackground(m_traits.opaqueLineFiller);

    AttachGrid(cxgItem);
    SetItemView(grdItem);
}

void TVoucherEntryFrame::PrepareModule(bool& canShow)
{
    // The lists, formats and grid metrics are set before the base form prepares the module.
    AfterShowSetup();
    TBillEntryForm::PrepareModule(canShow);
}

void TVoucherEntryFrame::AfterShowSetup()
{
    using VoucherFormWidgets::BindList;
    using VoucherFormWidgets::ShellList;
    SetObjType(m_traits.objectType);
    // Grid metrics.
    const int header = QXFrame::CGridHeaderHeight + QXFrame::CGridHeaderHeight / 2;
    grdItem->SetHeaderHeight(header);
    grdItem->SetDataRowHeight(2 * QXFrame::CGridDataRowHeight + 8);
    grdItem->SetFooterHeight(QXFrame::CGridFooterHeight);
    if (m_traits.noCellEndEllipsis)
        grdItem->SetCellEndEllipsis(false);
    if (cxgTitle)
        cxgTitle->setFixedHeight(header + 1);
    // Formats of the quantities and rates.
    const QXFrame::TSysDecimal& dec = QXDllExport::SysDecimal;
    const auto format = [this](GridColumn* column, int digits, const QString& text) {
        // Column sets differ between layouts and forms, so a missing column is skipped. An empty
        // format text leaves the column's display format as it was.
        if (!column)
            return;
        if (m_traits.lineColumnDecimals) {
            platform::ui::EditorProperties p = column->Properties();
            p.decimalPlaces = digits;
            column->SetProperties(p);
        }
        if (!text.isEmpty())
            column->SetDisplayFormat(text);
    };
    format(Column("Qty"), dec.Quantities, dec.QuantitiesFormat);
    format(Column("ExchRate"), dec.Rates, dec.RatesFormat);
    // Look-up lists of the header and the line panel.
    BindList(edNumCa, &DataModule()->cdsNumCa, "NumCa", "NumDesc");
    if (ClientDataSet* cur = ShellList(QStringLiteral("DocCur"))) {
        if (edItCur)
            BindList(edItCur, cur, "CurrCode", "CurrName");
        if (GridColumn* c = Column("ItCur")) {
            platform::ui::EditorProperties p = c->Properties();
            p.listDataSet = cur;
            p.keyFieldNames = QStringLiteral("CurrCode");
            p.listFieldNames = QStringLiteral("CurrName");
            c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            c->SetProperties(p);
        }
    }
    const auto bind = [](platform::ui::LookupComboBox* edit, const char* list, const char* key, const char* shown) {
        // A form without this editor, or a shell without this list, is passed over, so the calls
        // below serve every form that uses the frame.
        if (!edit)
            return;
        if (ClientDataSet* ds = ShellList(QLatin1String(list)))
            BindList(edit, ds, key, shown);
    };
    bind(edProject, "Project", m_traits.projectKey, "ProjTitle");
    if (edProject && *m_traits.projectListFields && ShellList(QStringLiteral("Project")))
        edProject->SetListFieldNames(QLatin1String(m_traits.projectListFields));
    bind(edPayMethod, "PayMethod", "PayMethod", "PayMthDesc");
    bind(edOGCode, "SalOG", "OGCode", "OGName");
    bind(edSOCode, "SalSO", "SOCode", "SOName");
    bind(edPOCode, "POCode", "POCode", "POName");
    // The right panel from the stored edit-area size (0 when none); the
    // frame arrangement of the show step replaces it.
    m_rightPanelWidth = 0;
    try {
        platform::Settings key(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
        if (key.ValueExists(QStringLiteral("VoucherSize"))) {
            const std::optional<qint64> size = key.TryReadInteger(QStringLiteral("VoucherSize"));
            // The stored size is that of the edit area, and the panel gets the rest: a toolbar
            // width of 1185 and a stored 900 give 285. A size beyond the toolbar's width gives 0.
            if (size && *size > 0)
                m_rightPanelWidth = std::max(0, plModuleToolbar->width() - int(*size));
        }
    } catch (const std::exception&) {
        // Settings that cannot be read count as not stored, so the form still opens.
        m_rightPanelWidth = 0;
    }
    plRight->resize(m_rightPanelWidth, plRight->height());
    FinishShowSetup();
}

// ------------------------------------------------------------------ line panel pickers

void TVoucherEntryFrame::PickMember(VoucherAuxEntry::Member member)
{
    // A read-only code editor also blocks the picker, which would otherwise change the line behind
    // it.
    if (!HasModule() || !EditorWritable(MemberCodeEditor(member)))
        return;
    if (Lookup().PickMember(member))
        BuildLineDescription();
}

void TVoucherEntryFrame::PickSlot(int slot)
{
    // Slots count from 1 and the arrays from 0. The range test stands before the array access and
    // relies on short-circuit evaluation.
    if (!HasModule() || slot < 1 || slot > 8 || !EditorWritable(edDefRefCode[slot - 1]))
        return;
    if (Lookup().PickSlot(slot, SlotClassIDs[slot - 1]))
        BuildLineDescription();
}

void TVoucherEntryFrame::EditSlotClass(int slot)
{
    // A negative class ID means the slot has no class; the editor then opens only for forms whose
    // trait allows it.
    if (slot < 1 || slot > 8 || (SlotClassIDs[slot - 1] < 0 && !m_traits.classEditorWithoutClass))
        return;
    if (!m_checkItemForm)
        m_checkItemForm = TQXCustomForm::Create<TFinAccountingCheckItemMForm>(this);
    // The form is created once and reused, so the class is set before every showing.
    m_checkItemForm->SetTypeID(SlotClassIDs[slot - 1]);
    RunModal(*m_checkItemForm);
}

template <class Dialog>
void TVoucherEntryFrame::MaintainList(QPointer<Dialog>& dialog, QWidget* editor, const char* list, const char* field,
                                      bool checkedAfterDialog)
{
    // With checkedAfterDialog the list can be maintained even when the line's editor is read-only;
    // the second test below then keeps the result out of the line.
    if (!HasModule() || (!checkedAfterDialog && !EditorWritable(editor)))
        return;
    if (!dialog)
        dialog = TQXCustomForm::Create<Dialog>(this);
    if (RunModal(*dialog) != QDialog::Accepted)
        return;
    // The list is read again before the value is stored, so that an entry just added in the dialog
    // can be found by the look-up editor.
    ReloadShellList(list);
    ClientDataSet& line = DataModule()->cdsItem;
    if ((checkedAfterDialog && !EditorWritable(editor)) || (m_traits.maintainedValueNeedsRow && !LineValues::HasRow(line)))
        return;
    // A line already being edited or inserted goes on in that state. The value is left unposted,
    // like one typed by the user.
    if (line.State() == platform::dsBrowse)
        line.Edit();
    line.FieldByName(QLatin1String(field)).SetValue(dialog->ResultValue);
}

void TVoucherEntryFrame::MaintainProjects()
{
    MaintainList(m_projectForm, edProject, "Project", "Project", false);
}

void TVoucherEntryFrame::MaintainPayMethods()
{
    MaintainList(m_payMethodForm, edPayMethod, "PayMethod", "PayMethod", m_traits.payMethodCheckedAfterDialog);
}

void TVoucherEntryFrame::ReloadShellList(const char* list)
{
    ClientDataSet* ds = nullptr;
    if (m_traits.reloadProvidedListsOnly) {
        if (!QXDllExport::ListData)
            return;
        ds = QXDllExport::ListData->DataSourceByName(QLatin1String(list)).DataSet();
        // A list without a provider has no source to be read from again, so it is left open and
        // untouched.
        if (ds && ds->ProviderName().isEmpty())
            ds = nullptr;
    } else {
        ds = VoucherFormWidgets::ShellList(QLatin1String(list));
    }
    if (ds) {
        // Closing and opening makes the data set fetch its rows anew; editors bound to it keep the
        // same data set object.
        ds->Close();
        ds->Open();
    }
}

// ------------------------------------------------------------------ grid and editor helpers

void TVoucherEntryFrame::FocusField(const char* field)
{
    if (GridColumn* c = Column(field)) {
        // The guard is raised for the duration of the column change, so that handlers can tell it
        // from a move by the user, and then gets its former value back.
        const QScopedValueRollback<bool> guard(FocusFieldGuard(), true);
        grdItem->SetFocusedColumn(c);
    }
}

GridColumn* TVoucherEntryFrame::Column(const char* field) const
{
    return VoucherFormWidgets::ColumnOf(grdItem, field);
}

bool TVoucherEntryFrame::ColumnFocused(const char* field) const
{
    return VoucherFormWidgets::ColumnFocused(grdItem, field);
}

void TVoucherEntryFrame::SetEditorWritable(QWidget* editor, bool writable)
{
    VoucherFormWidgets::SetWritable(editor, writable, GetWriteStyle(), GetReadStyle());
}

bool TVoucherEntryFrame::EditorWritable(const QWidget* editor) const
{
    return VoucherFormWidgets::Writable(editor);
}

int TVoucherEntryFrame::RunModal(QDialog& dialog)
{
    // RunDialog, when set, stands in for exec and supplies the result that callers such as
    // MaintainList compare with Accepted.
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

VoucherAuxEntry::CheckItemLookup& TVoucherEntryFrame::Lookup()
{
    // Created on first use and bound to the module's line data set, so a caller must check
    // HasModule before coming here, as PickMember and PickSlot do.
    if (!m_lookup)
        m_lookup = std::make_unique<VoucherAuxEntry::CheckItemLookup>(this, &DataModule()->cdsItem, m_traits.lookupKind);
    return *m_lookup;
}
