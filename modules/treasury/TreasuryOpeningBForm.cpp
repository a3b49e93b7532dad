/*
 * Lists the bank lines not yet ticked off for one account and currency up to a cut-off date, taken
 * from either the journal or the bank record. The strip editors feed LoadData, which builds the
 * filter, the provider and the sort before the base class loads. AfterLoadData then reshapes the
 * loaded rows in memory into two sections by ItDC, each under an inserted header row with its
 * total. Those headers live in the same dataset as real lines and are told apart by a negative
 * JournalID. PrepareModule holds m_guard while it sets the starting values, so that SideChanged
 * does not load too early.
 */
#include "modules/treasury/TreasuryOpeningBForm.h"
#include "modules/treasury/TreasuryColumns.h"

#include "client/IQXShell.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

constexpr int OpeningType = 2147;
// Starts without a leading AND, because every further condition is appended to it with its own "
// AND ".
const char* const BaseCondition = "IsBank = 1 AND CollateTag = 'N'";

// Only "R" selects the bank record; any other value falls back to the journal. AfterLoadData makes
// the same choice, so the two must stay in step.
QString SideProvider(const QString& side)
{
    return side == u"R" ? QStringLiteral("QX_FINDocBankRecord") : QStringLiteral("QX_FINDocBankJournal");
}

} // namespace

TTreasuryOpeningBForm::TTreasuryOpeningBForm()
{
    setObjectName(QStringLiteral("TreasuryOpeningBForm"));
    setWindowTitle(QStringLiteral("长期未达账"));
    LayoutNo = QStringLiteral("1");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅凭证"), QStringLiteral("btnShow"),
                                   QStringLiteral("联查记帐凭证"), [this] { OpenLine(false); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("原始凭证"), QStringLiteral("btnShowRef"),
                                   QStringLiteral("联查记帐凭证的原始凭证"), [this] { OpenLine(true); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsData = RemoteDataSet("cdsData", "QX_FINDocBankJournal");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsCase = CreateClientDataSet(QStringLiteral("cdsCase"));
    cdsCase->GetFieldDefs().Add(QStringLiteral("Case"), platform::FieldType::WideString, 1);
    cdsCase->GetFieldDefs().Add(QStringLiteral("CaseDesc"), platform::FieldType::WideString, 128);
    cdsCase->CreateDataSet();
    // The caption names the party that lacks the entry, the code names the table that has it: "J"
    // reads the company's journal for items the bank has not booked, "R" reads the bank record for
    // items the company has not booked.
    for (const auto& [c, d] : {std::pair{"J", "银行未达账"}, std::pair{"R", "企业未达账"}}) {
        cdsCase->Append();
        cdsCase->FieldByName(QStringLiteral("Case")).SetAsString(QLatin1String(c));
        cdsCase->FieldByName(QStringLiteral("CaseDesc")).SetAsString(QString::fromUtf8(d));
        cdsCase->Post();
    }
    // Turns the two rows into base data, so they do not count as pending inserts.
    cdsCase->MergeChangeLog();
    QHBoxLayout* strip = AddAccountStrip(layout, QStringLiteral("银行科目 - "));
    // Inserts before the strip's last item, which therefore stays at the end while the editors
    // line up in the order of the calls.
    const auto add = [&](QWidget* w) { strip->insertWidget(strip->count() - 1, w); };
    add(new QLabel(QStringLiteral("类别"), this));
    edCase = cashbank::AccountLookup(this, "edCase", cdsCase, "Case", "CaseDesc");
    add(edCase);
    add(new QLabel(QStringLiteral("截止日期"), this));
    edDate = new platform::ui::DateEdit(this);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->SetShowTime(false);
    edDate->setMinimumWidth(110);
    edDate->SetEditValue(Variant(platform::DateTime::FromDate(QXDllExport::GetSysDate().Date())));
    add(edDate);
    add(new QLabel(QStringLiteral("超期天数"), this));
    edDays = new QSpinBox(this);
    edDays->setObjectName(QStringLiteral("edDays"));
    // Negative values can be entered but have no effect: DateCondition uses the number only when
    // it is above zero.
    edDays->setRange(-99999, 99999);
    add(edDays);
    QToolButton* refresh = ListFormBars::AddToolButton(this, strip, QStringLiteral("刷新"), QStringLiteral("btnRefresh"));
    refresh->setToolTip(QStringLiteral("刷新数据"));
    connect(refresh, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    lbDC = new QLabel(this);
    lbDC->setObjectName(QStringLiteral("lbDC"));
    // Never shown here. The label just carries the direction text from LoadData to AfterLoadData,
    // which displays it in the AcctDC column.
    lbDC->setVisible(false);

    platform::ui::Grid* grid = AddLineGrid(layout);
    grdData->SetMultiSelect(false);
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"DocDate", "日期", 80},          {"DocSNum", "凭证字号", 80},      {"ItExplanation", "摘要", 180},
                   {"OffsettingExplanation", "对方科目", 120}, {"PayMethod", "结算方式", 60}, {"PayNum", "结算号", 80},
                   {"ItDebitFC", "借方金额", 100},   {"ItCreditFC", "贷方金额", 100},  {"AcctDC", "方向", 36},
                   {"CollateTag", "勾对", 50},       {"Maker", "制单人", 60},          {"SourceDesc", "数据来源", 100}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column =
            TreasuryColumns::Add(*grdData, QStringLiteral("col"), c.field, c.caption, true, c.width);
        if (TreasuryColumns::IsDebitOrCredit(c.field))
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_headerStyle = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_headerStyle->SetFont(bold);
    m_headerStyle->SetTextColor(Qt::darkGreen);
    // Colours the section headers. The row argument counts from 0 and RecNo from 1, hence the
    // minus 1; the current row gets no special style even when it is a header. ValueAt reads the
    // other rows without moving the cursor.
    grdData->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row < 0 || row >= cdsData->RecordCount() || row == cdsData->RecNo() - 1)
            return nullptr;
        const Field* id = cdsData->FindField(QStringLiteral("JournalID"));
        return id && cdsData->ValueAt(row, id->Index()).ToInt() < 0 ? m_headerStyle : nullptr;
    };
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        // Opens the source document when the line has one, otherwise the voucher.
        if (cdsData->Active() && !cdsData->IsEmpty())
            ListFormBars::Run(this, [this] { OpenLine(FieldInt(*cdsData, "BaseType") > 0); });
    });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    // Account, currency and side react to a change at once. The date and the number of days have
    // no handler here, so a new value counts from the next load, for example through the refresh
    // button.
    connect(edItAcct, &platform::ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edItCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });
    connect(edCase, &platform::ui::CustomEdit::EditValueChanged, this, [this] { SideChanged(); });
}

// Both limits are joined with AND, so the earlier date wins. With today the 31st, a cut-off of
// today and 30 days, the second limit is the 1st of the same month, and only lines at least 30
// days old remain. Zero or negative days leave the cut-off alone.
QString TTreasuryOpeningBForm::DateCondition(const QDate& cutOff, int days, const QDate& today)
{
    QString text = QStringLiteral(" AND DocDate <= ") + cashbank::IsoDateText(cutOff);
    if (days > 0)
        text += QStringLiteral(" AND DocDate <= ") + cashbank::IsoDateText(today.addDays(-days));
    return text;
}

void TTreasuryOpeningBForm::PrepareModule(bool& canShow)
{
    SetObjType(OpeningType);
    // Must be set before edCase gets its value below, since that change signals SideChanged, which
    // would load before an account is chosen.
    m_guard = true;
    SetTitle(QStringLiteral("长期未达账"));
    SetSubTitle(QStringLiteral("查阅"));
    cashbank::ShowPayMethodNames(*grdData, {"PayMethod"});
    cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QStringLiteral("WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode"));
    TopCount = 0;
    // Starting values only: LoadData replaces both the fixed sort and the fixed filter once
    // account, currency, side and date are filled.
    FixedOrderText = QStringLiteral("ItDC DESC");
    OrderText = QStringLiteral("DocDate, DocPeriodNo, JournalID");
    FixedWhereText = QString::fromLatin1(BaseCondition);
    edCase->SetEditValue(Variant(QStringLiteral("J")));
    if (!cdsAccount->IsEmpty()) {
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        AccountChanged();
    }
    WhereDataSet = cdsWhere;
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
}

void TTreasuryOpeningBForm::SideChanged()
{
    if (!m_guard && !edCase->EditValue().IsEmpty())
        LoadData(true);
}

// Does nothing until all four editors have a value, which leaves the rows already shown in place.
void TTreasuryOpeningBForm::LoadData(bool reload)
{
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty() || edCase->EditValue().IsEmpty() ||
        edDate->EditValue().IsEmpty())
        return;
    const QDate cutOff = edDate->EditValue().ToDateTime().Date();
    // Assigned afresh from BaseCondition on each load, so conditions of an earlier load do not
    // pile up.
    FixedWhereText = QString::fromLatin1(BaseCondition) +
                     DateCondition(cutOff, edDays->value(), QXDllExport::GetSysDate().Date());
    // Puts both lookup datasets on the chosen rows. The FieldText calls below depend on it, and so
    // does AfterLoadData, which reads the format and the direction from cdsCur.
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    const QString acctCode = FieldText(*cdsAccount, "AcctCode");
    const QString currCode = edItCur->EditValue().ToString();
    FixedWhereText += QStringLiteral(" AND AcctCode = ") + cashbank::QuotedText(acctCode) +
                      QStringLiteral(" AND ItCur = ") + cashbank::QuotedText(currCode);
    const QString side = edCase->EditValue().ToString();
    const QString provider = SideProvider(side);
    // The journal provider is already set in the constructor, so a first load of the journal side
    // keeps the prepared sort.
    if (ListProviderName != provider && cdsData->ProviderName() != provider) {
        // Another side: its own filter and sort.
        WhereText.clear();
        OrderText = QStringLiteral("DocDate, DocPeriodNo, JournalID");
    }
    ListProviderName = provider;
    // The account's normal direction comes first. "D" sorts after "C", so debit first needs DESC.
    // AfterLoadData picks the direction from the same fields; if the two differed, the first
    // header would stand over the wrong lines.
    const QString dir = FieldText(*cdsCur, side == u"R" ? "BalanceDC" : "AcctDC");
    FixedOrderText = dir == u"D" ? QStringLiteral("ItDC DESC") : QStringLiteral("ItDC");
    lbDC->setText(dir == u"D" ? QStringLiteral("借") : QStringLiteral("贷"));
    cashbank::FillCondition(*cdsWhere, acctCode, FieldText(*cdsAccount, "FullName"), currCode,
                            FieldText(*cdsCur, "CurrName"), cutOff, cutOff);
    TChildBrowseForm::LoadData(reload);
}

// Expects the dataset to be in insert or append state on the new row, and leaves the Post to the
// caller, who may still add the text and totals.
void TTreasuryOpeningBForm::FillSectionHeader(const QString& dc, const QString& format)
{
    for (int i = 0; i < cdsData->FieldCount(); ++i) {
        Field& f = cdsData->Fields(i);
        // Loaded fields may be read-only, which would block the assignments here. The flag stays
        // off afterwards.
        if (f.ReadOnly())
            f.SetReadOnly(false);
        if (f.DataType() == platform::FieldType::Boolean)
            f.SetAsBoolean(false);
    }
    // Below zero for any record count, which marks the row as a header. With a count of 5 the id
    // is -6; the count has grown by the time of the second header, so the two ids differ.
    cdsData->FieldByName(QStringLiteral("JournalID")).SetAsInteger(-cdsData->RecordCount() - 1);
    cdsData->FieldByName(QStringLiteral("AcctDC")).SetAsString(dc);
    cdsData->FieldByName(QStringLiteral("FormatStr")).SetAsString(format);
}

// Works on the current row, which the caller must have in edit or insert state.
void TTreasuryOpeningBForm::BlankZeroLineAmounts()
{
    // Each figure empty only when it is zero itself: a currency total whose
    // local total rounds to 0 is still shown.
    cashbank::BlankZeroAmounts(*cdsData,
                               {"ItTotalFC", "ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC", "ItBalance", "ItBalanceFC"});
}

// Example with direction D and lines D 100, D 50, C 30: the rows become header, 100, 50, header,
// 30. The headers are records 1 and 4, the first showing debit 150 and the second credit 30. An
// empty result still gets both headers, without amounts.
void TTreasuryOpeningBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (!cdsData->Active())
        return;
    const QString side = edCase->EditValue().ToString();
    const bool journal = side != u"R";
    const QString format = FieldText(*cdsCur, "FormatStr");
    const QString dir = FieldText(*cdsCur, journal ? "AcctDC" : "BalanceDC");
    const QString first = journal ? QStringLiteral("企业已收，银行未收") : QStringLiteral("银行已收，企业未收");
    const QString second = journal ? QStringLiteral("企业已付，银行未付") : QStringLiteral("银行已付，企业未付");
    // Keeps the grid from following the many cursor moves and edits until EnableControls below.
    cdsData->DisableControls();
    cdsData->First();
    cdsData->Insert();
    FillSectionHeader(dir, format);
    cdsData->FieldByName(QStringLiteral("ItExplanation")).SetAsString(first);
    cdsData->Post();
    const int firstHeader = cdsData->RecNo();
    Decimal debit, debitFC, credit, creditFC;
    QString current = dir;
    int secondHeader = 0;
    // A missing or null amount counts as zero, and each amount is rounded to 6 places before it is
    // added.
    const auto amount = [this](const char* name) {
        const Field* f = cdsData->FindField(QLatin1String(name));
        return f && !f->IsNull() ? Decimal::FromVariant(f->Value()).Round(6) : Decimal();
    };
    // Starts behind the first header so that only real lines are summed.
    cdsData->SetRecNo(firstHeader);
    cdsData->Next();
    while (!cdsData->Eof()) {
        debit += amount("ItDebit");
        debitFC += amount("ItDebitFC");
        credit += amount("ItCredit");
        creditFC += amount("ItCreditFC");
        Field& text = cdsData->FieldByName(QStringLiteral("ItExplanation"));
        if (!text.IsNull() && !text.AsString().isEmpty()) {
            if (text.ReadOnly())
                text.SetReadOnly(false);
            cdsData->Edit();
            // Indents the line under its header with one full-width space; empty texts stay empty.
            text.SetAsString(QChar(0x3000) + text.AsString());
            cdsData->Post();
        }
        const QString dc = FieldText(*cdsData, "ItDC");
        // Relies on the sort keeping the lines of one direction together: only the first change of
        // direction gets a header. ItDC is read before Insert, because afterwards the new blank
        // row is current.
        if (dc != current && secondHeader == 0) {
            current = dc;
            cdsData->Insert();
            FillSectionHeader(dc, format);
            cdsData->Post();
            // Stays valid, since no row is inserted above it later. The header's text and total
            // are filled in after the loop, when the sums are complete.
            secondHeader = cdsData->RecNo();
            cdsData->Next();   // back on the line
        }
        cdsData->Next();
    }
    // The sums cover all lines, but each header takes only the side that matches its direction.
    const auto totals = [&](const QString& dc) {
        if (dc == u"D") {
            cdsData->FieldByName(QStringLiteral("ItDebit")).SetValue(debit.ToVariant());
            cdsData->FieldByName(QStringLiteral("ItDebitFC")).SetValue(debitFC.ToVariant());
        } else {
            cdsData->FieldByName(QStringLiteral("ItCredit")).SetValue(credit.ToVariant());
            cdsData->FieldByName(QStringLiteral("ItCreditFC")).SetValue(creditFC.ToVariant());
        }
        BlankZeroLineAmounts();
    };
    cdsData->SetRecNo(firstHeader);
    cdsData->Edit();
    totals(dir);
    cdsData->Post();
    QString otherDC = current;
    // No line changed direction, or there were no lines, so the second section is empty and its
    // header goes at the end with the opposite direction.
    if (secondHeader == 0) {
        otherDC = current != u"D" ? QStringLiteral("D") : QStringLiteral("C");
        cdsData->Append();
        FillSectionHeader(otherDC, format);
    } else {
        cdsData->SetRecNo(secondHeader);
        cdsData->Edit();
    }
    cdsData->FieldByName(QStringLiteral("ItExplanation")).SetAsString(second);
    totals(otherDC);
    cdsData->Post();
    // Headers and indents are for display; merging them into the base data keeps them from
    // counting as changes to be saved.
    cdsData->MergeChangeLog();
    cdsData->First();
    cdsData->EnableControls();

    // Formats by the FormatStr of the row itself, which is why the headers are given one too. Null
    // shows as empty, and a row without a format uses the general one.
    for (const char* name : {"ItDebitFC", "ItCreditFC", "ItTotalFC", "ItBalanceFC"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const QString shown = FieldText(*cdsData, "FormatStr");
                FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
    // Copied by value, so every row shows the account's direction as of this load, whatever its
    // own AcctDC holds.
    const QString shownDC = lbDC->text();
    if (Field* f = cdsData->FindField(QStringLiteral("AcctDC")))
        f->OnGetText = [shownDC](Field&, QString& text, bool) { text = shownDC; };
    if (Field* f = cdsData->FindField(QStringLiteral("ItDC")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v;
        };
    if (Field* f = cdsData->FindField(QStringLiteral("CollateTag")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"Y" ? QStringLiteral("已勾对") : v == u"N" ? QStringLiteral("未勾对") : v;
        };
    // Falls back to the name of the offsetting account when the line has no explanation of its
    // own.
    if (Field* f = cdsData->FindField(QStringLiteral("OffsettingExplanation")))
        f->OnGetText = [this](Field& field, QString& text, bool) {
            text = field.AsString();
            if (text.isEmpty())
                text = FieldText(*cdsData, "OffsettingAcctName");
        };
    UpdateState();
}

// With source set, type and entry come from BaseType and BaseEntry, otherwise from ObjType and
// DocEntry; each pair must be read together. A type without a module code opens nothing.
void TTreasuryOpeningBForm::OpenLine(bool source)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const QString module = QXDllExport::ObjTypeToModuleCode(FieldInt(*cdsData, source ? "BaseType" : "ObjType"));
    if (module.isEmpty())
        return;
    AutoRefresh = false;
    QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                            Variant(FieldInt(*cdsData, source ? "BaseEntry" : "DocEntry")));
}

void TTreasuryOpeningBForm::UpdateState()
{
    Timer->stop();
    // After a load the list holds at least the two headers, so having rows does not mean there is
    // a document. The type checks below decide that.
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    Button("btnShow")->setEnabled(rows && FieldInt(*cdsData, "ObjType") >= 1);
    Button("btnShowRef")->setEnabled(rows && FieldInt(*cdsData, "BaseType") >= 1);
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}

void TTreasuryOpeningBForm::UpdateShellActions()
{
    // The base class goes first, so the states set here are the ones that remain.
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions({"sbDemandList", "sbPartQuery", "sbLastPrice", "sbAccessories"});
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}
