// TVoucherEntryFrame: the shared frame of the voucher and the voucher
// template entry forms (VoucherEntryFrame.h).

#include "modules/voucherdesk/entry/VoucherEntryFrame.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/QXDllExport.h"
#include "modules/voucherdesk/lines/LineValues.h"
#include "modules/voucherdesk/lines/VoucherFormWidgets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/core/Settings.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

using platform::ClientDataSet;
using platform::ui::GridColumn;

TVoucherEntryFrame::TVoucherEntryFrame(const FrameTraits& traits, QWidget* parent) : TBillEntryForm(parent), m_traits(traits)
{
    tiItemChanged = VoucherFormWidgets::MakeRowTimer(this, m_traits.rowTimerMs, [this] { ItemTimerFired(); });
}

TVoucherEntryFrame::~TVoucherEntryFrame() = default;

void TVoucherEntryFrame::ReleaseFrame(bool stopRowTimer, const std::function<void()>& deleteDialogs)
{
    SetClosing(true);
    disconnect(m_focusWatch);
    if (stopRowTimer && tiItemChanged)
        tiItemChanged->stop();
    if (HasModule()) {
        ClientDataSet& lines = DataModule()->cdsItem;
        if (lines.Active()) {
            for (int i = 0; i < lines.FieldCount(); ++i) {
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
    ReleaseLineGrid();
    DeleteDataModule();
}

TVoucherEntryFrame::FrameWidths TVoucherEntryFrame::ComputeFrameWidths(int formWidth, int minWidth, int maxWidth, bool centred)
{
    FrameWidths w;
    if (minWidth < formWidth)
        w.central = minWidth;
    else if (formWidth > maxWidth)
        w.central = maxWidth;
    else
        w.central = formWidth;
    const int spare = formWidth - w.central;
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
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_dragSplitter = splitter;
            m_dragStartX = int(mouse->globalPosition().x());
            m_dragStartWidth = SplitterStartWidth(splitter);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragSplitter == splitter) {
            const int dx = int(mouse->globalPosition().x()) - m_dragStartX;
            SplitterDragged(splitter, splitter == spLeft ? m_dragStartWidth + dx : m_dragStartWidth - dx);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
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
    using linevalues::Text;
    switch (showType) {
    case 1:
        return Text(lines, "ItAcctCode");
    case 3:
        return Text(lines, "ItAcctCode") + QStringLiteral(" - ") + Text(lines, "ItAcctName");
    case 4:
        return Text(lines, "ItDesc");
    default:
        return Text(lines, "ItAcctName");
    }
}

void TVoucherEntryFrame::BuildLineGrid(std::span<const voucheraux::LineColumnDef> columns)
{
    grdItem = voucheraux::MakeLineGrid(plClient, cxgItem, DataModule()->cdsItem, columns);
    // The explanation list and the account picker are the columns' buttons.
    GridColumn* explanation = Column("ItExplanation");
    explanation->SetEditorKind(platform::ui::EditorKind::Button);
    connect(explanation, &GridColumn::ButtonClick, this, [this](int) { ExplanationButtonClicked(); });
    GridColumn* account = Column(m_traits.accountButtonField);
    account->SetEditorKind(platform::ui::EditorKind::Button);
    connect(account, &GridColumn::ButtonClick, this, [this](int) { AccountButtonClicked(); });
    // Entering and leaving the grid: the view or one of its cell editors.
    m_focusWatch = voucheraux::WatchGridFocus(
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
            if (size && *size > 0)
                m_rightPanelWidth = std::max(0, plModuleToolbar->width() - int(*size));
        }
    } catch (const std::exception&) {
        m_rightPanelWidth = 0;
    }
    plRight->resize(m_rightPanelWidth, plRight->height());
    FinishShowSetup();
}

void TVoucherEntryFrame::FocusField(const char* field)
{
    if (GridColumn* c = Column(field)) {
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
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

voucheraux::CheckItemLookup& TVoucherEntryFrame::Lookup()
{
    if (!m_lookup)
        m_lookup = std::make_unique<voucheraux::CheckItemLookup>(this, &DataModule()->cdsItem, m_traits.lookupKind);
    return *m_lookup;
}
