// TFinVTempletMForm: the line grid of the template entry form.

#include "modules/voucherdesk/FinVTempletM_Frm.h"

#include "modules/voucherdesk/FinVTemplet_DM.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// One grid column: the data field it shows, its caption, its width and whether it is shown at
// first.
struct LineColumnDef {
    const char* field;
    const char16_t* caption;
    int width;
    bool visible;
};

// The order here is the order in which the columns are created. Hidden entries get a column too,
// so they can be shown later without rebuilding the grid.
const LineColumnDef kLineColumns[] = {
    {"DocIt", u"It", 40, false},
    {"ItNum", u"＃", 28, true},
    {"ItExplanation", u"摘要", 250, true},
    {"ItAcctCode", u"科目", 300, true},
    {"ItAcctName", u"科目名称", 200, false},
    {"ItDesc", u"科目描述", 200, false},
    {"ItCur", u"币种", 70, false},
    {"ExchRate", u"汇率", 80, false},
    {"UMName", u"计量单位", 70, false},
    {"Qty", u"数量", 80, false},
    {"Price", u"单价", 80, false},
    {"ItTotalFC", u"原币金额", 100, false},
    {"ItDebit", u"借方", 130, true},
    {"ItCredit", u"贷方", 130, true},
    {"ItGroupIndex", u"比率组", 60, true},
    {"DueDate", u"到期日", 90, false},
    {"PostDate", u"登帐日期", 90, false},
    {"TaxDate", u"计税日期", 90, false},
    {"Project", u"项目", 90, false},
    {"TaxID", u"税组", 80, false},
    {"CostRulesID", u"成本核算代码", 90, false},
    {"Ref1", u"参考 1", 90, false},
    {"Ref2", u"参考 2", 90, false},
    {"Ref3", u"参考 3", 90, false},
    {"BaseAmount", u"基础金额", 100, false},
    {"FormatStr", u"格式", 80, false},
    {"DeciDigit", u"小数位", 60, false},
    {"ACItemFormat", u"科目核算项", 120, false},
};

// Builds the object name of a column from its field, so Qty gives grdItemQty. FormatStr and
// DeciDigit are the two exceptions with a fixed name of their own.
QString ColumnName(const char* field)
{
    const QString f = QLatin1String(field);
    if (f == QLatin1String("FormatStr"))
        return QStringLiteral("grdItemCurFormat");
    if (f == QLatin1String("DeciDigit"))
        return QStringLiteral("grdItemCurDeciDigit");
    return QStringLiteral("grdItem") + f;
}

} // namespace

// Creates the grid on plClient, binds it to the template's lines and ends by installing the entry
// handlers. The view must exist before the columns, and the columns before Column() can look up
// the two amount sides.
void TFinVTempletMForm::BuildLineGrid()
{
    TFinVTempletDM& dm = TempletDM();
    cxgItem = new platform::ui::Grid(plClient);
    cxgItem->setObjectName(QStringLiteral("cxgItem"));
    grdItem = cxgItem->CreateView();
    grdItem->setObjectName(QStringLiteral("grdItem"));
    grdItem->SetKeyFieldNames(QStringLiteral("DocIt"));
    grdItem->SetDataSet(&dm.cdsItem);
    grdItem->SetShowIndicator(true);
    grdItem->SetShowFooter(true);
    grdItem->SetNoDataText(QStringLiteral(" "));
    grdItem->SetCellEndEllipsis(false);
    // Row positions carry meaning here: FocusedRecordChanged compares the record number with the
    // line count, so the rows must stay in line order.
    grdItem->setSortingEnabled(false);
    grdItem->SetAlwaysShowEditor(true);
    grdItem->SetGoToNextCellOnEnter(true);
    for (const LineColumnDef& c : kLineColumns) {
        GridColumn* column = grdItem->CreateColumn(QLatin1String(c.field));
        column->setObjectName(ColumnName(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    // Both amount sides show their sum in the footer switched on above.
    for (const char* f : {"ItDebit", "ItCredit"}) {
        GridColumn* c = Column(f);
        c->SetAlignment(Qt::AlignRight);
        c->SetSummary(platform::ui::SummaryKind::Sum);
    }
    // A Qt view gets a new selection model when its model is replaced, so this connection belongs
    // after the data set is bound.
    connect(grdItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { FocusedRecordChanged(); });

    lbItemLineTag = new QLabel(plClient);
    lbItemLineTag->setObjectName(QStringLiteral("lbItemLineTag"));
    lbItemLine = new QLabel(plClient);
    lbItemLine->setObjectName(QStringLiteral("lbItemLine"));
    AttachGrid(cxgItem);
    SetItemView(grdItem);
    InstallLineHandlers();
}

// Routes typed text through the entry methods of this form instead of storing it directly. The
// handlers sit on the fields, so they are attached each time the data set opens, and a field that
// the data set lacks is skipped.
void TFinVTempletMForm::InstallLineHandlers()
{
    ClientDataSet& lines = TempletDM().cdsItem;
    lines.AfterOpen = [this](ClientDataSet& ds) {
        if (Field* explanation = ds.FindField(QStringLiteral("ItExplanation"))) {
            // An empty text is passed on as null. A refused value is reported through the error
            // pair and turned into an exception here, which ends the entry.
            explanation->OnSetText = [this](Field&, const QString& text) {
                Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
                QString errorText;
                bool error = false;
                ExplanationEntered(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
        if (Field* account = ds.FindField(QStringLiteral("ItAcctCode"))) {
            account->OnSetText = [this](Field&, const QString& text) {
                Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
                QString errorText;
                bool error = false;
                AccountCodeEntered(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
        for (const char* f : {"ItDebit", "ItCredit"}) {
            if (Field* side = ds.FindField(QLatin1String(f))) {
                // The side is settled now, so the handler only has to keep a bool.
                const bool debit = QLatin1String(f) == QLatin1String("ItDebit");
                side->OnSetText = [this, debit](Field&, const QString& text) {
                    // Amounts are trimmed, unlike the explanation and the account code: a text of
                    // blanks counts as null and " 12 " as "12".
                    const Variant value = text.trimmed().isEmpty() ? Variant::Null() : Variant(text.trimmed());
                    debit ? DebitEntered(value) : CreditEntered(value);
                };
            }
        }
    };
    // A data set that is already open has no opening to wait for, so the handlers are attached at
    // once.
    if (lines.Active())
        lines.AfterOpen(lines);
}

// Reacts to a move to another line. Nothing happens while data is loading, while line events are
// held back (LineEventGuard false) or while the lines are closed.
void TFinVTempletMForm::FocusedRecordChanged()
{
    if (!HasModule())
        return;
    TFinVTempletDM& dm = TempletDM();
    if (dm.Loading || !dm.LineEventGuard || !dm.cdsItem.Active())
        return;
    // Only the row directly after the last counted line is filled from the line before it. With 3
    // lines that is record 4, not record 5, and only while the document type can be edited.
    if (dm.cdsItem.RecNo() == dm.LineCount() + 1 && EditorWritable(edDocType))
        dm.CopyPriorLine();
    // Restarting the timer on every move means that a quick run through the lines rebuilds the
    // detail panel once, after the last move.
    tiItemChanged->stop();
    tiItemChanged->start();
}

// Ends the delay begun by FocusedRecordChanged. The timer is stopped first, so one start gives one
// rebuild even if the timer repeats.
void TFinVTempletMForm::ItemTimerFired()
{
    tiItemChanged->stop();
    RefreshLinePanel();
}

void TFinVTempletMForm::FocusPartCodeColumn()
{
    TBillEntryForm::FocusPartCodeColumn();
}

void TFinVTempletMForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TBillEntryForm::DoKeyDown(key, shift);
}

void TFinVTempletMForm::ExplanationEntered(Variant& value, QString& errorText, bool& error)
{
    TempletDM().SetLineExplanation(value, errorText, error);
}

// The panel is refreshed at once rather than through the timer, since the focused line stays the
// same. This also happens for a refused code, because the field handler throws only after this
// method returns.
void TFinVTempletMForm::AccountCodeEntered(Variant& value, QString& errorText, bool& error)
{
    TempletDM().SetLineAccountCode(value, errorText, error);
    RefreshLinePanel();
}

void TFinVTempletMForm::DebitEntered(const Variant& value)
{
    TempletDM().SetLineDebit(value);
}

void TFinVTempletMForm::CreditEntered(const Variant& value)
{
    TempletDM().SetLineCredit(value);
}

// Passes an empty side, so neither debit nor credit is asked for. BalanceFocusedSide is the
// variant that names one.
void TFinVTempletMForm::BalanceLine()
{
    if (!EditorWritable(edDocType))
        return;
    TempletDM().BalanceLine(QString(), true);
}

// Takes the side from the focused column: D for ItDebit, C for ItCredit. With the focus in another
// column nothing happens.
void TFinVTempletMForm::BalanceFocusedSide()
{
    if (!EditorWritable(edDocType))
        return;
    const bool debit = ColumnFocused("ItDebit");
    if (!debit && !ColumnFocused("ItCredit"))
        return;
    TempletDM().BalanceLine(debit ? QStringLiteral("D") : QStringLiteral("C"), true);
}
