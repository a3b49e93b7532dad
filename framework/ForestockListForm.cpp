/*
 * Shows how the stock of one item at one site develops over its open movements. The constructor
 * builds the datasets, the grid and the filter boxes but reads nothing; the caller sets FTCode and
 * PartID, and showing the dialog then loads the data. Showing it and clicking a filter box both go
 * through Reload into LoadForecast, which reads the item, then the movements, and overwrites
 * FTCurr in each movement row with the running stock. The grid's style callback later reads those
 * computed values back through RowDrawnNegative.
 */
#include "framework/ForestockListForm.h"
#include "client/ShellText.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

using platform::ClientDataSet;

namespace {

using ShellText::Quoted;

// Quantities to 6 decimals, as they are stored.
double Round6(double value)
{
    // Rounding removes binary residue that would otherwise count as a shortage: 0.3 - 0.1 - 0.2 in
    // doubles gives about -2.8e-17, which is below zero and would be drawn as negative. Rounded
    // after each step it gives 0.2 and then 0.
    return std::round(value * 1e6) / 1e6;
}

using WaitCursor = QXDllExport::WaitScope;

QLabel* Caption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // font() hands out the label's font for reading, so the bold copy has to be set back to take
    // effect.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TForestockListForm::TForestockListForm(QWidget* parent) : TFindDialogForm(parent)
{
    setObjectName(QStringLiteral("ForestockListForm"));
    setWindowTitle(QStringLiteral("存货预测库存量查询"));

    m_ft = CreateClientDataSet(QStringLiteral("cdsFT"));
    m_ft->SetProviderName(QStringLiteral("QX_BMListFTMateriel"));
    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    m_data->SetProviderName(QStringLiteral("QX_BMListForestock"));
    // Neither ForeQty nor FTCurr is part of this index, so writing them while LoadForecast walks
    // the rows does not move a row to another place.
    m_data->SetIndexFieldNames(QStringLiteral("FTCode;PartCode;ForeDate"));
    // Formats and text handlers are attached after each open, when the fields can be looked up.
    // FindField is tested each time, so a result without one of these fields still opens.
    m_data->AfterOpen = [](ClientDataSet& ds) {
        for (const char* name : {"ForeQty", "FTCurr"})
            if (platform::Field* f = ds.FindField(QLatin1String(name)))
                f->SetDisplayFormat(QuantityFormat);
        if (platform::Field* f = ds.FindField(QStringLiteral("ForeDate")))
            f->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        if (platform::Field* f = ds.FindField(QStringLiteral("SKind")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) { text = KindText(field.AsString()); };
        // A null status is left blank here, because StatusText would turn its empty string into
        // "已确认".
        if (platform::Field* f = ds.FindField(QStringLiteral("ItStatus")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : StatusText(field.AsString());
            };
    };
    m_ft->AfterOpen = [](ClientDataSet& ds) {
        if (platform::Field* f = ds.FindField(QStringLiteral("FTCurr")))
            f->SetDisplayFormat(QuantityFormat);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ListDialogColumns::Margin, ListDialogColumns::Margin, ListDialogColumns::Margin, ListDialogColumns::Margin);
    layout->setSpacing(6);

    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("plTitle"));
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(4, 2, 4, 2);
    headLayout->setSpacing(6);
    headLayout->addWidget(Caption(head, QStringLiteral("存货编码:")));
    m_partCode = new QLabel(head);
    m_partCode->setObjectName(QStringLiteral("lbPartCode"));
    headLayout->addWidget(m_partCode);
    headLayout->addSpacing(16);
    headLayout->addWidget(Caption(head, QStringLiteral("存货描述:")));
    m_partDesc = new QLabel(head);
    m_partDesc->setObjectName(QStringLiteral("lbPartDesc"));
    headLayout->addWidget(m_partDesc, 1);
    headLayout->addWidget(Caption(head, QStringLiteral("当前库存:")));
    m_current = new QLabel(head);
    m_current->setObjectName(QStringLiteral("lbFTCurr"));
    headLayout->addWidget(m_current);
    layout->addWidget(head);

    m_grid = new platform::ui::Grid(this);
    m_grid->setObjectName(QStringLiteral("gdbData"));
    m_view = m_grid->CreateView();
    m_view->setObjectName(QStringLiteral("gdbDataView"));
    m_view->SetDataSet(m_data);
    m_view->SetEditing(false);
    m_view->SetRowSelect(true);
    // Returns the new column so that a call can go on to set a display format, as the two quantity
    // columns do.
    const auto column = [&](const char* field, const QString& caption, int width, bool visible) {
        platform::ui::GridColumn* c = m_view->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("gdbData") + QLatin1String(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(visible);
        c->SetReadOnly(true);
        return c;
    };
    column("FTCode", QStringLiteral("场所号"), 60, false);
    column("SKind", QStringLiteral("业务类别"), 80, true);
    column("ItStatus", QStringLiteral("状态"), 60, true);
    column("PartCode", QStringLiteral("存货编码"), 100, false);
    column("ItDesc", QStringLiteral("描述"), 160, false);
    column("ForeDate", QStringLiteral("预测日期"), 90, true);
    column("ForeQty", QStringLiteral("业务数量"), 100, true)->SetDisplayFormat(QuantityFormat);
    column("FTCurr", QStringLiteral("预测库存"), 100, true)->SetDisplayFormat(QuantityFormat);
    column("FTUMName", QStringLiteral("计量单位"), 70, true);
    column("FreeTxt", QStringLiteral("自由文本"), 200, true);
    column("MCName", QStringLiteral("存货分类"), 100, false);
    m_negative = new platform::ui::GridStyle(this);
    m_negative->setObjectName(QStringLiteral("stNegative"));
    m_negative->SetTextColor(QColor(0, 128, 0));
    // The callback captures this and is asked per row, so it depends on the dataset and the style
    // object still being there; the destructor detaches it for that reason.
    m_view->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) {
        return RowDrawnNegative(row) ? m_negative : nullptr;
    };
    layout->addWidget(m_grid, 1);
    SetMainDataSet(m_data);

    auto* bottom = new QHBoxLayout;
    m_noUnconfirmed = new QCheckBox(QStringLiteral("不预测未确认量"), this);
    m_noUnconfirmed->setObjectName(QStringLiteral("cbNoUnconfirmed"));
    // This box and the next are hidden but checked, so unless code changes them through their
    // accessors, unconfirmed rows and demand suggestions stay out of the forecast. The
    // requisitions box is visible and starts unchecked, so requisitions are included at first.
    m_noUnconfirmed->setChecked(true);
    m_noUnconfirmed->setVisible(false);
    m_noSuggestions = new QCheckBox(QStringLiteral("不预测建议量"), this);
    m_noSuggestions->setObjectName(QStringLiteral("cbNoSuggestions"));
    m_noSuggestions->setChecked(true);
    m_noSuggestions->setVisible(false);
    m_noRequisitions = new QCheckBox(QStringLiteral("不预测请购量"), this);
    m_noRequisitions->setObjectName(QStringLiteral("cbNoRequisitions"));
    for (QCheckBox* box : {m_noUnconfirmed, m_noSuggestions, m_noRequisitions}) {
        bottom->addWidget(box);
        // clicked is emitted for a click but not for setChecked, so code that sets a box itself
        // must load the forecast again on its own.
        connect(box, &QCheckBox::clicked, this, [this] { Reload(); });
    }
    bottom->addStretch(1);
    m_close = ListDialogColumns::CreateButton(this, QStringLiteral("关闭"), QStringLiteral("btnClose"));
    m_close->setFixedSize(ListDialogColumns::ButtonWidth, ListDialogColumns::ButtonHeight);
    connect(m_close, &QPushButton::clicked, this, [this] { accept(); });
    bottom->addWidget(m_close);
    layout->addLayout(bottom);

    resize(760, 400);
}

TForestockListForm::~TForestockListForm()
{
    // The child widgets are deleted by the base class destructor, after this class's part is gone.
    // Detaching the callback and the dataset first keeps the view from reaching back into a half
    // destroyed form.
    m_view->OnGetContentStyle = nullptr;
    m_view->SetDataSet(nullptr);
}

// Compares the code exactly, including case, with a short table: "PO" gives "采购订单", while "po" or
// an unlisted code comes back unchanged, so a new kind is still readable in the grid.
QString TForestockListForm::KindText(const QString& kind)
{
    static const std::pair<const char*, const char16_t*> kinds[] = {
        {"PO", u"采购订单"}, {"PQ", u"采购申请"}, {"CD", u"需求建议"},
        {"WO", u"生产订单"}, {"WI", u"生产用料"}, {"SO", u"销售订单"},
    };
    for (const auto& [code, text] : kinds)
        if (kind == QLatin1String(code))
            return QString::fromUtf16(text);
    return kind;
}

QString TForestockListForm::StatusText(const QString& status)
{
    return status == u"0" ? QStringLiteral("未确认") : QStringLiteral("已确认");
}

// Each optional part starts with " and ", so it can be appended in any combination after the three
// fixed conditions. With partID 7 and only noRequisitions set, the text ends in "and PartID = 7
// and SKind <> 'PQ'". Rows with a zero quantity are left out since they cannot change the stock.
QString TForestockListForm::BuildCondition(const QString& ftCode, int partID, bool noUnconfirmed, bool noSuggestions,
                                           bool noRequisitions)
{
    QString text = QStringLiteral("FTCode=") + Quoted(ftCode) + QStringLiteral(" and ForeQty <> 0") +
                   QStringLiteral(" and PartID = ") + QString::number(partID);
    if (noUnconfirmed)
        text += QStringLiteral(" and ItStatus <> '0'");
    if (noSuggestions)
        text += QStringLiteral(" and SKind <> 'CD'");
    if (noRequisitions)
        text += QStringLiteral(" and SKind <> 'PQ'");
    return text;
}

// Errors from the datasets or from the unit conversion leave this method as exceptions; Reload is
// the variant that reports them.
void TForestockListForm::LoadForecast()
{
    WaitCursor wait;
    const QString condition = BuildCondition(FTCode, PartID, m_noUnconfirmed->isChecked(),
                                             m_noSuggestions->isChecked(), m_noRequisitions->isChecked());
    m_ft->Close();
    m_ft->SetCommandText(QStringLiteral("WHERE FTFTCode=") + Quoted(FTCode) + QStringLiteral("  AND FTPartID = ") +
                         QString::number(PartID));
    m_ft->Open();
    // Yields an empty text when the item has no row, so the labels do not keep the values of the
    // item shown before. DisplayText applies the format set in AfterOpen.
    const auto ftText = [this](const char* name) {
        platform::Field* f = m_ft->IsEmpty() ? nullptr : m_ft->FindField(QLatin1String(name));
        return f ? f->DisplayText() : QString();
    };
    m_partCode->setText(ftText("PartCode"));
    m_partDesc->setText(ftText("PartDesc"));
    const QString unit = ftText("FTUMName");
    m_current->setText(unit.isEmpty() ? ftText("FTCurr") : ftText("FTCurr") + u' ' + unit);

    m_view->BeginUpdate();
    m_data->DisableControls();
    // Ends the update and control locks in the reverse order they were taken, also when opening or
    // converting throws. Without it one failed load would leave the grid frozen.
    struct Finish {
        TForestockListForm* form;
        ~Finish()
        {
            form->m_data->EnableControls();
            form->m_view->EndUpdate();
        }
    } finish{this};
    m_data->Close();
    m_data->SetCommandText(QStringLiteral("WHERE ") + condition + QStringLiteral(" ORDER BY FTCode, PartCode, ForeDate"));
    m_data->Open();
    // Both references follow the current record, so they are fetched once after Open and reused
    // for every row. They must accept writes before the loop edits them.
    platform::Field& curr = m_data->FieldByName(QStringLiteral("FTCurr"));
    platform::Field& qtyField = m_data->FieldByName(QStringLiteral("ForeQty"));
    curr.SetReadOnly(false);
    qtyField.SetReadOnly(false);
    int part = 0;
    // Needed besides part because a first row with PartID 0 would equal the initial value of part
    // and its opening stock would never be read.
    bool first = true;
    double stock = 0;
    QString stockUnit;
    for (m_data->First(); !m_data->Eof(); m_data->Next()) {
        const int rowPart = m_data->FieldByName(QStringLiteral("PartID")).AsInteger();
        // The opening stock must be read before this row's FTCurr is overwritten below. The ORDER
        // BY keeps the rows of an item together, and later rows of the item use the variable, not
        // their own FTCurr.
        if (first || rowPart != part) {
            first = false;
            part = rowPart;
            stock = Round6(curr.AsFloat());
            stockUnit = m_data->FieldByName(QStringLiteral("FTUM")).AsString();
        }
        double qty = qtyField.AsFloat();
        const QString unitCode = m_data->FieldByName(QStringLiteral("UMCode")).AsString();
        m_data->Edit();
        // The converted quantity is written back so that the row shows the same number that is
        // added or subtracted. If 2 in the row's unit converts to 24 in the stock unit, ForeQty
        // becomes 24.
        if (unitCode != stockUnit) {
            qty = Round6(QXDllExport::ConvertUnitQty(rowPart, unitCode, stockUnit, qty));
            qtyField.SetAsFloat(qty);
        }
        // With an opening stock of 100, a "+" row of 20 leaves 120, and a following row of 150
        // with any other Bearing leaves -30.
        stock = Round6(m_data->FieldByName(QStringLiteral("Bearing")).AsString() == u"+" ? stock + qty : stock - qty);
        curr.SetAsFloat(stock);
        m_data->Post();
    }
    // Turns the computed values into the dataset's base data, so they do not remain as pending
    // changes.
    m_data->MergeChangeLog();
    m_data->First();
}

// The view's row number is first mapped to a dataset row; a row without one, a closed dataset or
// an empty value counts as not negative. Exactly 0 is not negative either.
bool TForestockListForm::RowDrawnNegative(int row) const
{
    if (!m_data->Active())
        return false;
    const int dsRow = m_view->Model()->DataSetRow(row);
    platform::Field* f = m_data->FindField(QStringLiteral("FTCurr"));
    if (dsRow < 0 || !f)
        return false;
    const platform::Variant v = m_data->ValueAt(dsRow, f->Index());
    return !v.IsEmpty() && v.ToDouble() < 0;
}

void TForestockListForm::Reload()
{
    try {
        LoadForecast();
    } catch (const platform::Error& e) {
        platform::ui::ReportError(this, e.Message());
    }
}

void TForestockListForm::showEvent(QShowEvent* event)
{
    TFindDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and do not cause another load.
    if (!event->spontaneous())
        Reload();
}

void TForestockListForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TFindDialogForm::DoKeyDown(key, shift);
    // The base class sees the key first and may change it, as key is a reference. Setting it to 0
    // marks Enter as used before the dialog closes with accept.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        accept();
    }
}
