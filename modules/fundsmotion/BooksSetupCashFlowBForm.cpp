/*
 * Edits the opening amounts of the cash flow statement, one currency at a time, and stores them
 * per item. A load writes the chosen currency to the condition record, runs the openings batch,
 * opens the list and completes its rows in AfterLoadData. A typed amount is posted, RowPosted
 * compares it with the last known amount in m_entered, and the difference goes into the category
 * totals and the cash block. The totals are posted through the same data set, so m_spreading keeps
 * those posts from being taken for typing. SaveOpenings writes the entry rows back, with local
 * amounts derived from the rate.
 */
#include "modules/fundsmotion/BooksSetupCashFlowBForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSet>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// An amount that is null or empty counts as zero in sums, and a zero result is turned back into an
// empty value, so the grid shows blanks instead of 0.
bool Empty(const Variant& v) { return v.IsNull() || v.IsEmpty(); }
Decimal Dec(const Variant& v) { return Empty(v) ? Decimal() : Decimal::FromVariant(v); }
Variant OrEmpty(const Decimal& d) { return d == Decimal() ? Variant() : d.ToVariant(); }

} // namespace

TBooksSetupCashFlowBForm::TBooksSetupCashFlowBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("BooksSetupCashFlowBForm"));
    SetObjType(CashFlowBatches::kOpeningsType);
    setWindowTitle(QStringLiteral("现金流量表初始化"));
    Querying = true;
    cdsData->SetProviderName(QStringLiteral("QX_FinGLCashFlow"));
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    CashFlowRows::FillCurrencies(*cdsCur);
    using platform::FieldType;
    // An in-memory set with a single record, added in PrepareModule and rewritten by LoadData on
    // each currency change.
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsWhere->AddField(QStringLiteral("CurrCode"), FieldType::String, 8);
    cdsWhere->AddField(QStringLiteral("CurrName"), FieldType::String, 32);
    cdsWhere->AddField(QStringLiteral("StartPeriod"), FieldType::String, 64);
    cdsWhere->CreateDataSet();

    auto* row = new QHBoxLayout(plNote);
    row->setContentsMargins(4, 2, 4, 2);
    edCurrCode = AddCurrencyBox(row, plNote, cdsCur);
    row->addWidget(glqueryframes::Label(plNote, QStringLiteral("汇率"), "lbRate"));
    edRate = new QLineEdit(plNote);
    edRate->setObjectName(QStringLiteral("edRate"));
    edRate->setFixedWidth(90);
    row->addWidget(edRate);
    row->addWidget(glqueryframes::Label(plNote, QStringLiteral("启用期间"), "lbStartPeriod"));
    edStartPeriod = new QLineEdit(plNote);
    edStartPeriod->setObjectName(QStringLiteral("edStartPeriod"));
    edStartPeriod->setReadOnly(true);
    edStartPeriod->setFixedWidth(140);
    row->addWidget(edStartPeriod);
    btnSave = new TQXSpeedButton(plNote);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setFixedWidth(60);
    row->addWidget(btnSave);
    btnCheck = new TQXSpeedButton(plNote);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnCheck->SetCaption(QStringLiteral("现金流量检查"));
    btnCheck->setFixedWidth(100);
    row->addWidget(btnCheck);
    row->addStretch(1);
    plNote->setFixedHeight(35);

    // A refused change (cancelled question or failed save) puts the old currency back into the
    // box. m_settingUp is on meanwhile, or setting the value would enter this handler again.
    connect(edCurrCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (m_settingUp)
            return;
        const QString code = edCurrCode->EditValue().ToString();
        if (code != m_currency && !ChooseCurrency(code)) {
            m_settingUp = true;
            edCurrCode->SetEditValue(Variant(m_currency));
            m_settingUp = false;
        }
    });
    connect(btnSave, &TQXSpeedButton::OnClick, this, [this] { SaveOpenings(); });
    connect(btnCheck, &TQXSpeedButton::OnClick, this, [this] { btnCheckClick(); });
    // A typed 0 is posted as an empty value, in the same form that OrEmpty gives the computed
    // amounts.
    cdsData->BeforePost = [](ClientDataSet& d) {
        for (const char* f : {"DacvTotalFC", "DacvTotal"}) {
            platform::Field& field = d.FieldByName(QLatin1String(f));
            if (!Empty(field.Value()) && Dec(field.Value()) == Decimal())
                field.SetValue(Variant());
        }
    };
    // Runs after posts made by code as well as after typed ones; RowPosted tells them apart by
    // m_spreading.
    cdsData->AfterPost = [this](ClientDataSet&) { RowPosted(); };
    m_looks = std::make_unique<CashFlowLooks>(this);
    m_black = new platform::ui::GridStyle(this);
    m_black->SetTextColor(Qt::black);
    // The focused row gets no style of its own here. Entry rows (DacvNum 9) are black, the others
    // take their look from kind and level.
    grdData->OnGetContentStyle = [this](int r, const GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || r < 0 || r >= cdsData->RecordCount() || r == grdData->FocusedRow())
            return nullptr;
        const int kind = Value(r, "DacvNum").ToInt();
        return kind == 9 ? m_black : const_cast<platform::ui::GridStyle*>(m_looks->Style(kind, Value(r, "DacvLevels").ToInt()));
    };
    BuildColumns();
    resize(900, 560);
}

// The callbacks capture this form, while grid and data set come from the base class and outlive
// m_looks and the other members here. They are cleared first so that a late paint or post can't
// reach destroyed members.
TBooksSetupCashFlowBForm::~TBooksSetupCashFlowBForm()
{
    grdData->OnGetContentStyle = nullptr;
    cdsData->BeforePost = nullptr;
    cdsData->AfterPost = nullptr;
}

void TBooksSetupCashFlowBForm::BuildColumns()
{
    grdData->BeginUpdate();
    grdData->ClearColumns();
    platform::ui::GridBand* band = grdData->CreateBand();
    const auto add = [&](const char* field, const QString& caption, int width, bool visible, bool readOnly) {
        return CashFlowColumn(*grdData, band, field, caption, width, visible, readOnly);
    };
    add("DacvDesc", QStringLiteral("项目"), 420, true, true);
    add("NumID", QStringLiteral("行次"), 48, true, true)->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The only column open for typing. The local amount beside it is read-only, since SaveOpenings
    // derives the stored one from this amount and the rate.
    add("DacvTotalFC", QStringLiteral("初始金额"), 140, true, false);
    add("DacvTotal", QStringLiteral("本位币金额"), 140, true, true)->SetDisplayFormat(QStringLiteral(",0.00####;-,0.00####"));
    grdData->EndUpdate();
}

// Openings can be changed only while the books still stand in their start period, and only for a
// single currency, not for the sum of all of them.
bool TBooksSetupCashFlowBForm::CanEdit() const
{
    return glqueryframes::SysInitNumber("GLStartPeriodID") == glqueryframes::SysInitNumber("GLNowPeriodID") &&
           m_currency != CashFlowBatches::kAllCurrencies;
}

void TBooksSetupCashFlowBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("现金流量初始余额"));
    SetSubTitle(QStringLiteral("录入"));
    // Without the flag, setting the box would call ChooseCurrency and load before the condition
    // record exists.
    m_settingUp = true;
    m_currency = QXDllExport::SysValues.SysCur;
    edCurrCode->SetEditValue(Variant(m_currency));
    m_settingUp = false;
    edStartPeriod->setText(glqueryframes::SysInitValue("GLStartPeriodName").ToString());
    edRate->setVisible(false);
    btnSave->setEnabled(CanEdit());
    grdData->SetEditing(CanEdit());
    // The record is added only if there is none yet, and merging the change log leaves it without
    // pending changes.
    if (cdsWhere->RecordCount() == 0) {
        cdsWhere->Append();
        cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(m_currency));
        cdsWhere->FieldByName(QStringLiteral("CurrName")).SetValue(Variant(edCurrCode->DisplayText()));
        cdsWhere->FieldByName(QStringLiteral("StartPeriod")).SetValue(Variant(edStartPeriod->text()));
        cdsWhere->Post();
        cdsWhere->MergeChangeLog();
    }
    WhereDataSet = cdsWhere;
    FixedOrderText = QStringLiteral("ORDER BY RowID");   // the batch's code order
    PrepareBook(canShow, cdsWhere, QString(), [](BookBatch::BatchRunner& batches) {
        batches.Run(CashFlowBatches::InitDataText(CashFlowBatches::kOpeningsType));
    });
    // Querying has been on since the constructor; it goes off only when conditions and book are
    // prepared, just before the first load.
    Querying = false;
    LoadData(true);
}

void TBooksSetupCashFlowBForm::UpdateShellActions()
{
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    CashFlowShellActions();
}

// Returns false, with m_currency untouched, if the user cancels or the save he asked for fails.
// Answering no drops the unsaved amounts, as the reload replaces them.
bool TBooksSetupCashFlowBForm::ChooseCurrency(const QString& code)
{
    // A row still being edited is posted first: that post runs RowPosted, which sets m_modified,
    // so the last typed amount is included in the question below.
    if (cdsData->Active() && !m_currency.isEmpty()) {
        if (cdsData->State() != platform::dsBrowse)
            cdsData->Post();
        if (m_modified) {
            const int answer = QXUtils::AskSave(QStringLiteral("是否保存现金流量初始余额？"));
            if (answer == mrCancel)
                return false;
            if (answer == mrYes && !SaveOpenings())
                return false;
        }
    }
    // Must be set before the lines below, because CanEdit reads it.
    m_currency = code;
    m_modified = false;
    // A rate has a meaning only for one foreign currency, so the edit is hidden for the system
    // currency and for the sum of all currencies.
    edRate->setVisible(code != QXDllExport::SysValues.SysCur && code != CashFlowBatches::kAllCurrencies);
    btnSave->setEnabled(CanEdit());
    grdData->SetEditing(CanEdit());
    edRate->setReadOnly(!CanEdit());
    if (!m_settingUp)
        LoadData(true);
    return true;
}

void TBooksSetupCashFlowBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    if (Closing() || !ConditionRecord())
        return;
    // At access level 0 the list is opened without running the batch or touching the condition
    // record.
    if (AccessLevel() == 0) {
        LoadList();
        return;
    }
    RunGuardedLoad([this] {
        glqueryframes::EditRecord(*cdsWhere);
        cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(m_currency));
        cdsWhere->FieldByName(QStringLiteral("CurrName")).SetValue(Variant(edCurrCode->DisplayText()));
        glqueryframes::PostRecord(*cdsWhere);
        // Column 2 of the currency list holds the display format of the amounts. An unknown
        // currency, or all currencies together, falls back to the general format.
        const int r = CashFlowRows::CurrencyRow(*cdsCur, m_currency, QXDllExport::SysValues.SysCur);
        if (GridColumn* c = grdData->ColumnByFieldName(QStringLiteral("DacvTotalFC")))
            c->SetDisplayFormat(r >= 0 && m_currency != CashFlowBatches::kAllCurrencies
                                    ? cdsCur->ValueAt(r, 2).ToString()
                                    : QXDllExport::SysValues.CurFormat);
        Batches().ClearMemo();
        // The batch is run for the current currency before LoadList reads the rows. The fixed
        // condition "1=1" is true for every row and so restricts nothing.
        Batches().Run(CashFlowBatches::OpeningsText(m_currency));
        FixedWhereText = QStringLiteral("1=1");
        LoadList();
    });
}

// Derives the rate from what was stored: an item with 650 local and 100 foreign gives 6.5. One
// item is enough, since SaveOpenings applies one rate to all rows of a currency. For the system
// currency and for all currencies the edit stays empty.
void TBooksSetupCashFlowBForm::ProposeRate()
{
    edRate->clear();
    if (m_currency == CashFlowBatches::kAllCurrencies || m_currency == QXDllExport::SysValues.SysCur)
        return;
    ClientDataSet stored;
    stored.SetRemoteServer(QXDllExport::ShellConnection);
    stored.SetProviderName(QStringLiteral("QX_FinGLCashFlowInit"));
    // Both amounts must be non-zero: a zero foreign amount could not be a divisor, and a zero
    // local amount would give a rate of 0.
    stored.SetCommandText(QStringLiteral("TOP 1 WHERE (ISNULL(InitValue,0) <> 0) AND (ISNULL(InitValueFC,0) <> 0) AND CurrCode = '%1'")
                              .arg(BookBatch::SqlText(m_currency)));
    stored.Open();
    Decimal rate = Decimal::FromInteger(1);
    if (!stored.IsEmpty()) {
        // Six decimals, as the rate edit shows: the local amounts saved again
        // from it stay what they are.
        rate = Decimal::Divide(Dec(stored.FieldByName(QStringLiteral("InitValue")).Value()),
                               Dec(stored.FieldByName(QStringLiteral("InitValueFC")).Value()), 6);
    } else if (const int r = CashFlowRows::CurrencyRow(*cdsCur, m_currency, QXDllExport::SysValues.SysCur); r >= 0) {
        // With nothing stored, the rate comes from column 4 of the currency list; if that is blank
        // too, it stays 1.
        const Variant fix = cdsCur->ValueAt(r, 4);
        if (!Empty(fix))
            rate = Decimal::FromVariant(fix);
    }
    edRate->setText(rate.ToString());
}

// Brings the freshly loaded rows into the state that editing starts from. The order matters: rows
// are completed and the cash block computed before the change log is merged and the amounts are
// noted.
void TBooksSetupCashFlowBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    if (!OpenReadList(true))
        return;
    ProposeRate();
    CashFlowRows::Options o;
    o.code15 = CashFlowRows::SupplementaryLevelCode();
    o.zeros = false;
    o.yearCashRows = false;
    // Complete works on the same data set; the flag keeps rows posted meanwhile from being spread
    // as if typed.
    m_spreading = true;
    m_texts = CashFlowRows::Complete(*cdsData, o);
    m_spreading = false;
    RecalcCashBlock();
    cdsData->MergeChangeLog();
    // Notes the amount of each row by RowID. RowPosted needs it as the old value, because after a
    // post the data set only gives the new one.
    m_entered.clear();
    for (int r = 0; r < cdsData->RecordCount(); ++r)
        m_entered.insert(Value(r, "RowID").ToInt(), Dec(Value(r, "DacvTotalFC")));
    m_modified = false;
    cdsData->First();
}

// Asks the grid's own style handler, so the answer is what is painted. An invalid colour means no
// special style, as for the focused row.
QColor TBooksSetupCashFlowBForm::RowColour(int row) const
{
    if (!grdData->OnGetContentStyle)
        return QColor();
    const platform::ui::GridStyle* s = grdData->OnGetContentStyle(row, nullptr);
    return s ? s->TextColor() : QColor();
}

// Returns the first match or -1. Meant for items and the negative fixed rows; DacvID 0 marks the
// category and total rows and does not identify one.
int TBooksSetupCashFlowBForm::RowOf(int id) const
{
    for (int r = 0; r < cdsData->RecordCount(); ++r)
        if (Value(r, "DacvID").ToInt() == id)
            return r;
    return -1;
}

// Reads by row index (from 0) without moving the cursor, so loops may call it while a record is
// current.
Variant TBooksSetupCashFlowBForm::Value(int row, const char* field) const
{
    return cdsData->ValueAt(row, cdsData->FieldByName(QLatin1String(field)).Index());
}

// Leaves the cursor on the written row, so callers put it back. The old flag value is restored
// rather than cleared, which keeps an outer suspension in force.
void TBooksSetupCashFlowBForm::SetAmounts(int row, const Variant& local, const Variant& foreign)
{
    const bool was = m_spreading;
    m_spreading = true;
    cdsData->SetRecNo(row + 1);
    cdsData->Edit();
    cdsData->FieldByName(QStringLiteral("DacvTotal")).SetValue(local);
    cdsData->FieldByName(QStringLiteral("DacvTotalFC")).SetValue(foreign);
    cdsData->Post();
    // Noting the new amount keeps a later post of this row from being read as a change by the
    // user.
    m_entered.insert(Value(row, "RowID").ToInt(), Dec(foreign));
    m_spreading = was;
}

// Adds to one amount field under the same rules as SetAmounts: spreading suspended, m_entered
// refreshed, cursor moved. A sum that comes to zero is stored empty.
void TBooksSetupCashFlowBForm::AddTo(int row, const char* field, const Decimal& delta)
{
    const bool was = m_spreading;
    m_spreading = true;
    cdsData->SetRecNo(row + 1);
    cdsData->Edit();
    platform::Field& f = cdsData->FieldByName(QLatin1String(field));
    f.SetValue(OrEmpty(Dec(f.Value()) + delta));
    cdsData->Post();
    m_entered.insert(Value(row, "RowID").ToInt(), Dec(Value(row, "DacvTotalFC")));
    m_spreading = was;
}

// Enters an amount from code along the path of typing, totals included. Returns false if the id is
// not found, editing is not allowed or the row is not an entry row.
bool TBooksSetupCashFlowBForm::EnterAmount(int id, const Variant& value)
{
    const int row = RowOf(id);
    if (row < 0 || !CanEdit() || Value(row, "DacvNum").ToInt() != 9)
        return false;
    cdsData->SetRecNo(row + 1);
    cdsData->Edit();
    cdsData->FieldByName(QStringLiteral("DacvTotalFC")).SetValue(Empty(value) || Dec(value) == Decimal() ? Variant() : value);
    cdsData->Post();   // RowPosted spreads it
    return true;
}

// After a posted row: a changed amount of an item or of -1 … -4 spreads.
void TBooksSetupCashFlowBForm::RowPosted()
{
    if (m_spreading || !cdsData->Active())
        return;
    // RecNo counts from 1, row indexes from 0.
    const int row = cdsData->RecNo() - 1;
    if (row < 0)
        return;
    const int rowID = Value(row, "RowID").ToInt();
    const Decimal now = Dec(Value(row, "DacvTotalFC"));
    const Decimal before = m_entered.value(rowID);
    // A post that leaves the foreign amount as it was neither spreads nor marks the form as
    // modified.
    if (now == before)
        return;
    m_entered.insert(rowID, now);
    m_modified = true;
    // Only the difference is spread: 100 changed to 150 passes on 50. Rows -1 to -4 belong to no
    // category, so for them only the cash block is recomputed.
    const int id = Value(row, "DacvID").ToInt();
    if (id > 0)
        SpreadItemChange(row, now - before);
    else if (id >= -4 && id <= -1)
        RecalcCashBlock();
    // The spreading has moved the cursor through the total rows; the user's row becomes current
    // again.
    cdsData->SetRecNo(row + 1);
}

// Adds the change to each category whose level code begins the item's code: an item under 010203
// reaches rows 01 and 0102. If an outflow item grows by 50, kind 2 rows gain 50, while kind 3 rows
// and the level 14 row, which net inflow against outflow, lose 50.
void TBooksSetupCashFlowBForm::SpreadItemChange(int row, const Decimal& d)
{
    const QString code = Value(row, "DacvLevelCode").ToString();
    const bool inflow = Value(row, "DacvDC").ToString() == u"D";
    const Decimal signedD = inflow ? d : Decimal() - d;
    for (int r = 0; r < cdsData->RecordCount(); ++r) {
        if (r == row || Value(r, "DacvID").ToInt() != 0)
            continue;
        const int kind = Value(r, "DacvNum").ToInt();
        const QString own = Value(r, "DacvLevelCode").ToString();
        // The test for an empty code is needed because every string starts with the empty one;
        // such a row would otherwise take the changes of all items.
        if ((kind != 2 && kind != 3) || own.isEmpty() || !code.startsWith(own))
            continue;
        AddTo(r, "DacvTotalFC", kind == 2 ? d : signedD);
    }
    for (int r = 0; r < cdsData->RecordCount(); ++r)
        if (Value(r, "DacvLevel").ToInt() == 14) {
            AddTo(r, "DacvTotalFC", signedD);
            break;
        }
    RecalcCashBlock();
}

// Row -5 is (-1 plus -3) less (-2 plus -4), row -100 is -2 plus -4, and row -101 adds the level 14
// row to that. With -1 at 500, -3 at 100, -2 at 300, -4 empty and level 14 at 300, they become
// 300, 300 and 600.
void TBooksSetupCashFlowBForm::RecalcCashBlock()
{
    if (!cdsData->Active())
        return;
    const int keep = cdsData->RecNo();
    const auto sum = [this](std::initializer_list<int> ids, const char* field) {
        Decimal s;
        for (int id : ids)
            if (const int r = RowOf(id); r >= 0)
                s = s + Dec(Value(r, field));
        return s;
    };
    Decimal o = sum({-2, -4}, "DacvTotal"), oFC = sum({-2, -4}, "DacvTotalFC");
    const Decimal c = sum({-1, -3}, "DacvTotal"), cFC = sum({-1, -3}, "DacvTotalFC");
    if (const int r = RowOf(-5); r >= 0) {
        // The foreign amount decides: if it is zero, the local amount is blanked along with it.
        const bool any = cFC - oFC != Decimal();
        SetAmounts(r, any ? (c - o).ToVariant() : Variant(), any ? (cFC - oFC).ToVariant() : Variant());
    }
    if (const int r = RowOf(-100); r >= 0)
        SetAmounts(r, oFC != Decimal() ? o.ToVariant() : Variant(), oFC != Decimal() ? oFC.ToVariant() : Variant());
    // From here o and oFC turn from opening into closing sums, so row -100 must be written before
    // this loop.
    for (int r = 0; r < cdsData->RecordCount(); ++r)
        if (Value(r, "DacvLevel").ToInt() == 14) {
            o = o + Dec(Value(r, "DacvTotal"));
            oFC = oFC + Dec(Value(r, "DacvTotalFC"));
            break;
        }
    if (const int r = RowOf(-101); r >= 0)
        SetAmounts(r, oFC != Decimal() ? o.ToVariant() : Variant(), oFC != Decimal() ? oFC.ToVariant() : Variant());
    if (keep > 0)
        cdsData->SetRecNo(keep);
}

// Compares the net increase of the main table (level 14) with the change in cash in row -5, in the
// chosen currency. A missing row counts as zero, so an empty table passes.
QString TBooksSetupCashFlowBForm::CheckText() const
{
    Decimal net, closing;
    for (int r = 0; r < cdsData->RecordCount(); ++r)
        if (Value(r, "DacvLevel").ToInt() == 14) {
            net = Dec(Value(r, "DacvTotalFC"));
            break;
        }
    if (const int r = RowOf(-5); r >= 0)
        closing = Dec(Value(r, "DacvTotalFC"));
    if (net != closing)
        return QStringLiteral("主表：") + m_texts.netIncrease + QStringLiteral("不等于附表：") + m_texts.closingNet +
               QStringLiteral("！");
    return QStringLiteral("现金流量检查正确！");
}

void TBooksSetupCashFlowBForm::btnCheckClick()
{
    const QString text = CheckText();
    // The kind of message is chosen by the opening word of CheckText's result; if that wording
    // changes, this test must change with it.
    if (text.startsWith(QStringLiteral("主表")))
        QXUtils::ShowWarningInfo(text);
    else
        QXUtils::ShowInformation(text);
}

// Brings the stored openings of the current currency in line with the grid inside one server
// transaction. Returns true only after the commit; on failure m_modified keeps its value, so
// unsaved amounts are still asked about later.
bool TBooksSetupCashFlowBForm::SaveOpenings()
{
    if (!CanEdit() || !cdsData->Active())
        return false;
    // Finishes a row still being typed, so that its amount is in the data set before the rows are
    // read.
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    IQXShell* shell = QXDllExport::ShellIntf;
    if (shell)
        shell->BeginWait();
    const int keep = cdsData->RecNo();
    try {
        QXDllExport::ServerTransaction transaction;
        ClientDataSet stored;
        stored.SetRemoteServer(QXDllExport::ShellConnection);
        stored.SetProviderName(QStringLiteral("QX_FinGLCashFlowInit"));
        stored.SetCommandText(QStringLiteral("WHERE CurrCode = '%1'").arg(BookBatch::SqlText(m_currency)));
        stored.Open();
        // The items that exist: openings of items deleted since go; items
        // hidden below a one-line category keep theirs.
        ClientDataSet items;
        items.SetRemoteServer(QXDllExport::ShellConnection);
        items.SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
        items.SetCommandText(QStringLiteral("WHERE ACheckID = 0"));
        items.Open();
        QSet<int> existing;
        for (int r = 0; r < items.RecordCount(); ++r)
            existing.insert(items.ValueAt(r, items.FieldByName(QStringLiteral("DacvID")).Index()).ToInt());
        // Delete moves on to the following record by itself, hence Next only in the other branch.
        // Ids of zero or below are no items and are not looked up, so the cash rows stay.
        for (stored.First(); !stored.Eof();) {
            const int id = stored.FieldByName(QStringLiteral("DacvID")).AsInteger();
            if (id > 0 && !existing.contains(id))
                stored.Delete();
            else
                stored.Next();
        }
        const QString rateText = edRate->text().trimmed();
        // An empty or unreadable rate counts as 1.
        const Decimal rate = rateText.isEmpty() ? Decimal::FromInteger(1)
                                                : Decimal::FromString(rateText).value_or(Decimal::FromInteger(1));
        const bool local = m_currency == QXDllExport::SysValues.SysCur;
        for (int r = 0; r < cdsData->RecordCount(); ++r) {
            // Only entry rows are stored; totals and computed cash rows are built anew on loading
            // and by the recalculation.
            if (Value(r, "DacvNum").ToInt() != 9)
                continue;
            const int id = Value(r, "DacvID").ToInt();
            const Decimal amount = Dec(Value(r, "DacvTotalFC"));
            // An existing record is changed in place; only an item without one gets a new record
            // with its keys, so saving twice does not double it.
            if (stored.Locate(QStringLiteral("DacvID"), Variant(id)))
                stored.Edit();
            else {
                stored.Append();
                stored.FieldByName(QStringLiteral("DacvID")).SetValue(Variant(id));
                stored.FieldByName(QStringLiteral("DacvLevel")).SetValue(Value(r, "DacvLevel"));
                stored.FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(m_currency));
            }
            stored.FieldByName(QStringLiteral("InitValueFC")).SetValue(OrEmpty(amount));
            // For a foreign currency the local amount is the product rounded to the system's
            // digits: 100 at 6.5 is stored as 650. In the system currency both amounts are the
            // same.
            stored.FieldByName(QStringLiteral("InitValue"))
                .SetValue(OrEmpty(local ? amount : (amount * rate).Round(QXDllExport::SysValues.CurDigit)));
            stored.Post();
        }
        // An amount cleared in the grid has just been written as empty, and its record is removed
        // here, so no record remains in which both amounts are zero.
        for (stored.First(); !stored.Eof();) {
            if (Dec(stored.FieldByName(QStringLiteral("InitValue")).Value()) == Decimal() &&
                Dec(stored.FieldByName(QStringLiteral("InitValueFC")).Value()) == Decimal())
                stored.Delete();
            else
                stored.Next();
        }
        QXDllExport::ApplyUpdatesChecked(stored, true);
        transaction.Commit();
        // The grid's changes count as saved only once the commit has gone through.
        cdsData->MergeChangeLog();
        m_modified = false;
        if (keep > 0)
            cdsData->SetRecNo(keep);
        if (shell)
            shell->EndWait(false);
        return true;
    } catch (const std::exception&) {
        // The false returned below also makes ChooseCurrency stay on the old currency, with the
        // typed amounts still in the grid.
        if (keep > 0 && cdsData->Active())
            cdsData->SetRecNo(keep);
        if (shell)
            shell->EndWait(false);
        QXUtils::ShowErrorInfo(QStringLiteral("保存现金流量初始余额失败。"));
        return false;
    }
}
