/*
 * Lists voucher lines with the cash-flow items and amounts assigned to them, and opens the voucher
 * behind a row. The query frame holds the conditions; its refresh calls LoadData, which resolves
 * the periods, builds the WHERE text and loads the list. AfterLoadData then has Group blank the
 * repeated values and mark alternate vouchers, and the grid's style callback colours the rows by
 * that mark. After the load LoadData switches between local and transaction currency columns and
 * updates the buttons. PrepareModule must run before a load, as it creates the query frame.
 */
#include "modules/fundsmotion/FinGLCashFlowListBForm.h"

#include "client/IQXShell.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "ledger/RecordFields.h"
#include "modules/fundsmotion/CashFlowLooks.h"
#include "modules/fundsmotion/CashFlowRows.h"
#include "modules/fundsmotion/FinGLCashFlowListIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

const QString kAll = QStringLiteral("ALLCUR");

} // namespace

TFinGLCashFlowListBForm::TFinGLCashFlowListBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLCashFlowListBForm"));
    SetObjType(2084);
    setWindowTitle(QStringLiteral("现金流量查询"));
    Querying = true;
    cdsData->SetProviderName(QStringLiteral("QX_FinGLCashFlowList"));
    // Editing vouchers needs a full or draft right on them.
    const int voucherRight = QXDllExport::CheckRight(2101);
    m_editAllowed = voucherRight == 1 || voucherRight == 2;
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new TQXSpeedButton(plCK);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setFixedWidth(72);
        // Each button goes in at the front, so the last one made stands leftmost: btnShowDoc,
        // btnRefDoc, btnEdit from left to right.
        if (auto* box = qobject_cast<QBoxLayout*>(plCK->layout()))
            box->insertWidget(0, b);
        return b;
    };
    btnEdit = button("btnEdit", QStringLiteral("修改"));
    btnRefDoc = button("btnRefDoc", QStringLiteral("原始凭证"));
    btnShowDoc = button("btnShowDoc", QStringLiteral("查阅记帐"));
    connect(btnShowDoc, &TQXSpeedButton::OnClick, this, [this] { btnShowDocClick(); });
    connect(btnRefDoc, &TQXSpeedButton::OnClick, this, [this] { btnRefDocClick(); });
    connect(btnEdit, &TQXSpeedButton::OnClick, this, [this] { btnEditClick(); });
    // Vouchers alternate: money green lightened by 28 and by 37.
    const TColor moneyGreen = 0xC0DCC0;
    m_bandOne = new platform::ui::GridStyle(this);
    m_bandOne->SetColor(QXCommon::ToQColor(QXCommon::LighterColor(moneyGreen, 28)));
    m_bandTwo = new platform::ui::GridStyle(this);
    m_bandTwo->SetColor(QXCommon::ToQColor(QXCommon::LighterColor(moneyGreen, 37)));
    grdData->OnGetContentStyle = [this](int row, const GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row < 0 || row >= cdsData->RecordCount() || row == grdData->FocusedRow())
            return nullptr;
        // Group() stores the voucher's band, "1" or "2", in AcctDC, so this field no longer holds
        // what the server sent.
        const platform::Field* band = cdsData->FindField(QStringLiteral("AcctDC"));
        if (!band)
            return nullptr;
        return cdsData->ValueAt(row, band->Index()).ToString() == u"1" ? m_bandOne : m_bandTwo;
    };
    BuildColumns();
    resize(1100, 560);
}

TFinGLCashFlowListBForm::~TFinGLCashFlowListBForm()
{
    // The callback captures this, so it is removed before the base class and its grid are
    // destroyed.
    grdData->OnGetContentStyle = nullptr;
}

GridColumn* TFinGLCashFlowListBForm::Column(const QString& field) const { return m_columns.value(field); }

void TFinGLCashFlowListBForm::BuildColumns()
{
    grdData->BeginUpdate();
    grdData->ClearColumns();
    m_columns.clear();
    platform::ui::GridBand* band = grdData->CreateBand();
    const auto add = [&](const char* field, const QString& caption, int width, bool visible = true) {
        GridColumn* c = CashFlowColumn(*grdData, band, field, caption, width, visible);
        m_columns.insert(QLatin1String(field), c);
        return c;
    };
    add("PeriodName", QStringLiteral("会计期间"), 90);
    add("DocDate", QStringLiteral("日期"), 80);
    add("DocSNum", QStringLiteral("凭证号"), 70);
    add("ItExExplanation", QStringLiteral("摘要"), 160);
    add("ItAcctCode", QStringLiteral("科目代码"), 80);
    add("ItAcctName", QStringLiteral("科目名称"), 120);
    add("ItCur", QStringLiteral("币种"), 44);
    add("ExchRate", QStringLiteral("汇率"), 60)->SetDisplayFormat(QXDllExport::SysDecimal.RatesFormat);
    add("ItDebit", QStringLiteral("借方金额"), 90);
    add("ItDebitFC", QStringLiteral("借方原币"), 90, false);
    add("ItCredit", QStringLiteral("贷方金额"), 90);
    add("ItCreditFC", QStringLiteral("贷方原币"), 90, false);
    add("DacvCode", QStringLiteral("主表项目"), 70);
    add("EDacvCode", QStringLiteral("附表项目"), 70);
    add("DacvItTotal", QStringLiteral("现金流量金额"), 100);
    add("DacvItTotalFC", QStringLiteral("现金流量原币"), 100, false);
    for (const char* f : {"ItDebit", "ItCredit", "DacvItTotal"})
        m_columns.value(QLatin1String(f))->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    // Footer sums: each voucher line's amounts stand once (the grouping
    // empties the repeats), the split amounts each.
    for (const char* f : {"ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC", "DacvItTotal", "DacvItTotalFC"}) {
        // The lookup is not checked for null, so each name here must be among the columns added
        // above.
        GridColumn* c = m_columns.value(QLatin1String(f));
        c->SetSummary(platform::ui::SummaryKind::Sum);
        c->SetSummaryFormat(QXDllExport::SysValues.CurFormat);
    }
    grdData->SetShowFooter(true);
    grdData->EndUpdate();
}

void TFinGLCashFlowListBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("现金流量查询"));
    SetSubTitle(QStringLiteral("清单"));
    auto* layout = new QVBoxLayout(plNote);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created here and not in the constructor, which is why LoadData tests the pointer first.
    QueryFrame = new TFinGLCashFlowListIfDBFrame(plNote);
    QueryFrame->setFont(font());
    layout->addWidget(QueryFrame);
    QueryFrame->OnRefresh = [this] { LoadData(true); };
    QueryFrame->InitFrame();
    plNote->setFixedHeight(35);
    glqueryframes::EditRecord(*QueryFrame->cdsWhere);
    QueryFrame->cdsWhere->FieldByName(QStringLiteral("ItemType")).SetValue(Variant(QString()));
    glqueryframes::PostRecord(*QueryFrame->cdsWhere);
    // Group() compares each row with the one before it, so the rows of a voucher, and within it
    // those of a voucher line, have to come next to each other.
    FixedOrderText = QStringLiteral("ORDER BY PeriodID, DocDate, DocSNum, DocIt, DacvCode, EDacvCode");
    PrepareBook(canShow, QueryFrame->cdsWhere, QString(), [](BookBatch::BatchRunner&) {});
    WhereDataSet = QueryFrame->cdsWhere;
    // No LoadData call follows here, unlike in the statement form; the query frame's OnRefresh
    // brings it.
    Querying = false;
}

void TFinGLCashFlowListBForm::UpdateShellActions()
{
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbSortBy", "sbAccessories"})
            shell->SetActionState(QLatin1String(action), false, true);
}

QString TFinGLCashFlowListBForm::BuildWhere() const
{
    const ClientDataSet& w = *QueryFrame->cdsWhere;
    QString where = QStringLiteral("PeriodID >= %1 AND PeriodID <= %2").arg(ledger::Number(w, "BeginPeriodID")).arg(ledger::Number(w, "EndPeriodID"));
    const QString cur = ledger::Text(w, "CurrCode");
    if (!cur.isEmpty() && cur != kAll) {
        // CollateCurrCode decides where it is set; ItCur counts only where it is NULL. A row with
        // CollateCurrCode USD and ItCur EUR is found under USD, not under EUR.
        const QString code = BookBatch::SqlText(cur);
        where += QStringLiteral(" AND (ISNULL(CollateCurrCode,'') = '%1' OR (CollateCurrCode IS NULL AND ItCur = '%1'))").arg(code);
    }
    if (!ledger::Flag(w, "DueTag", true))
        where += QStringLiteral(" AND DueTag = 1");
    // Decides what an account condition selects. Take a voucher with lines on accounts 1001 and
    // 5001 and a search for 1001: with ForItemFind only the 1001 line is listed, without it both
    // lines are, because the subselect picks whole vouchers by DocEntry. The TA prefix must match
    // the alias in that subselect.
    const bool perLine = ledger::Flag(w, "ForItemFind");
    const QString acct = QueryFrame->GetAcctWhere(perLine ? QStringLiteral("AcctLevelCode") : QStringLiteral("TA.LevelCode"));
    if (!acct.isEmpty()) {
        if (perLine)
            where += QStringLiteral(" AND ") + acct;
        else
            where += QStringLiteral(" AND DocEntry IN (SELECT DISTINCT T0210120.DocEntry FROM T0210120 INNER JOIN T0102010 AS TA "
                                    "ON T0210120.ItAcctID = TA.AcctID WHERE ") +
                     acct + u')';
    }
    return where;
}

void TFinGLCashFlowListBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    if (Closing() || !QueryFrame || !ConditionRecord() || !QueryFrame->CheckCurrency())
        return;
    RunGuardedLoad([this] {
        // The periods are resolved first, since BuildWhere reads BeginPeriodID and EndPeriodID
        // from the frame's record.
        QueryFrame->ResolvePeriods();
        FixedWhereText = BuildWhere();
        LoadList();
    });
    // Transaction-currency columns for a currency other than "ALLCUR" and
    // the local one.
    const QString cur = ledger::Text(*QueryFrame->cdsWhere, "CurrCode");
    const bool foreign = !cur.isEmpty() && cur != kAll && cur != QXDllExport::SysValues.SysCur;
    const QString format = [&] {
        const int r = CashFlowRows::CurrencyRow(*QueryFrame->cdsCur, cur, QXDllExport::SysValues.SysCur);
        const platform::Field* f = QueryFrame->cdsCur->FindField(QStringLiteral("FormatStr"));
        return r >= 0 && f ? QueryFrame->cdsCur->ValueAt(r, f->Index()).ToString() : QXDllExport::SysValues.CurFormat;
    }();
    bool changed = false;
    for (const char* f : {"ItDebitFC", "ItCreditFC", "DacvItTotalFC"}) {
        GridColumn* c = m_columns.value(QLatin1String(f));
        c->SetDisplayFormat(format);
        c->SetSummaryFormat(format);
        // Compared before SetVisible, or the switch would go unnoticed. The local currency columns
        // are always set to the opposite, so watching these three is enough to know when a
        // relayout is due.
        changed |= c->Visible() != foreign;
        c->SetVisible(foreign);
    }
    for (const char* f : {"ItDebit", "ItCredit", "DacvItTotal"})
        m_columns.value(QLatin1String(f))->SetVisible(!foreign);
    if (changed)
        RelayoutGrid();
    UpdateState();
}

// One voucher's rows show its fields once, each voucher line's once.
void TFinGLCashFlowListBForm::Group()
{
    ClientDataSet& d = *cdsData;
    const auto at = [&d](const char* f) { return d.FieldByName(QLatin1String(f)).Index(); };
    // These four fields must exist; those named in the lists below are skipped when the dataset
    // lacks them.
    const int fEntry = at("DocEntry"), fIt = at("DocIt"), fExpl = at("ItExExplanation"), fBand = at("AcctDC");
    QList<platform::VariantArray> rows;
    for (int r = 0; r < d.RecordCount(); ++r) {
        platform::VariantArray values;
        for (int f = 0; f < d.FieldCount(); ++f)
            values.append(d.ValueAt(r, f));
        rows.append(values);
    }
    // With band "2" and entry -1 at the start, the first voucher switches to "1". Three vouchers
    // with two, one and one rows get 1, 1, 2, 1.
    QString band = QStringLiteral("2");
    int entry = -1, line = -1;
    QString explanation;
    // DocEntry, ObjType, BaseType, BaseEntry, DueTag and CheckTag are in neither list: the buttons
    // read them from whichever row is current, so they must stay filled in each row.
    const char* header[] = {"DocDate", "DocSNum", "RefInfo1", "RefInfo2", "DocStatus", "PeriodNo", "PeriodName"};
    const char* lineFields[] = {"ItExExplanation", "ItAcctCode", "ItAcctName", "ItDesc", "ItCur", "ExchRate",
                                "ItTotalFC", "ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC"};
    for (platform::VariantArray& row : rows) {
        const int e = row[fEntry].ToInt();
        if (e != entry) {
            band = band == u"2" ? QStringLiteral("1") : QStringLiteral("2");
            entry = e;
            line = row[fIt].ToInt();
            explanation = row[fExpl].ToString();
        } else {
            // Read before the fields of a repeated line are blanked below. Four lines with the
            // texts A, A, B, A come out as A, empty, B, A; an empty text does not change the one
            // compared with.
            const QString text = row[fExpl].ToString();
            if (text == explanation)
                row[fExpl] = Variant();
            else if (!text.isEmpty())
                explanation = text;
            for (const char* f : header)
                if (const platform::Field* field = d.FindField(QLatin1String(f)))
                    row[field->Index()] = Variant();
            // The same DocIt again means one voucher line split over several cash-flow items. A
            // debit of 100 split into 60 and 40 keeps ItDebit 100 in the first row only, so the
            // footer sums 100 and not 200, while DacvItTotal keeps 60 and 40.
            if (row[fIt].ToInt() == line) {
                for (const char* f : lineFields)
                    if (const platform::Field* field = d.FindField(QLatin1String(f)))
                        row[field->Index()] = Variant();
            } else {
                line = row[fIt].ToInt();
            }
        }
        const Variant marker(band);
        row[fBand] = marker;
    }
    // The grid is held off while the dataset is emptied and refilled from the changed copy.
    d.DisableControls();
    d.EmptyDataSet();
    for (const platform::VariantArray& row : rows)
        d.AppendRecord(row);
    // Without this the appended rows would count as pending changes.
    d.MergeChangeLog();
    d.First();
    d.EnableControls();
}

void TFinGLCashFlowListBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    if (!OpenReadList(true))
        return;
    Group();
}

void TFinGLCashFlowListBForm::UpdateState()
{
    const bool row = cdsData->Active() && !cdsData->IsEmpty();
    // Without a row each number is 0, which leaves all three buttons disabled.
    const auto number = [this, row](const char* f) { return row ? ledger::Number(*cdsData, f) : 0; };
    btnShowDoc->setEnabled(number("DocEntry") > 0);
    btnRefDoc->setEnabled(number("BaseEntry") > 0);
    // A voucher with DueTag or CheckTag set cannot be edited, whatever the user's right.
    btnEdit->setEnabled(row && m_editAllowed && !ledger::Flag(*cdsData, "DueTag") && !ledger::Flag(*cdsData, "CheckTag") &&
                        number("DocEntry") > 0);
}

void TFinGLCashFlowListBForm::OpenRow(const char* typeField, const char* entryField, const QString& mode)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int type = ledger::Number(*cdsData, typeField);
    const int entry = ledger::Number(*cdsData, entryField);
    // A row without a positive type or entry, such as one with no base document, is passed over
    // silently, as is a type without a module code below. Callers therefore need no check of their
    // own.
    if (type <= 0 || entry <= 0)
        return;
    const QString module = QXDllExport::ObjTypeToModuleCode(type);
    if (module.isEmpty())
        return;
    QXDllExport::OpenModule(module, Handle(), mode, QStringLiteral("DocEntry"), Variant(entry));
}

void TFinGLCashFlowListBForm::btnShowDocClick() { OpenRow("ObjType", "DocEntry", QStringLiteral("O")); }
void TFinGLCashFlowListBForm::btnRefDocClick() { OpenRow("BaseType", "BaseEntry", QStringLiteral("O")); }
void TFinGLCashFlowListBForm::btnEditClick()
{
    // Checked again because the rules for editing live in the button's state and not in OpenRow; a
    // direct call must keep to them too.
    if (btnEdit->isEnabled())
        OpenRow("ObjType", "DocEntry", QStringLiteral("E"));
}
// Does not ask whether btnShowDoc is enabled; OpenRow stops by itself when there is nothing to
// open.
void TFinGLCashFlowListBForm::GridDoubleClick() { btnShowDocClick(); }
