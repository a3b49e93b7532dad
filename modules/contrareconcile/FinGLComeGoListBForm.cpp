/*
 * Shows an account statement in two stages: the voucher lines are read from the server, then the
 * opening row, running balances and totals are added to the same data set on the client. The
 * condition frame asks for a refresh through LoadData, which checks the conditions, resolves the
 * periods and fills m_book with the balance side, currency and formats before the list is read.
 * AfterLoadData and InstallDisplayTexts rely on m_book, so it must be complete by then. The
 * current row's DocEntry and BaseEntry decide which documents can be opened. m_left, once set,
 * keeps the form from reloading when it is shown again.
 */
#include "modules/contrareconcile/FinGLComeGoListBForm.h"

#include "modules/contrareconcile/FinGLComeGoListIfDBFrame.h"
#include "modules/contrareconcile/FinGLComeGoListSql.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/GLDetailedBatches.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>

#include <cmath>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using glqueryframes::Number;
using glqueryframes::Text;
using platform::ui::GridColumn;

namespace {

const QString kAllCur = QStringLiteral("ALLCUR");
const QString kPrompt = QStringLiteral("请指定往来对账单查询条件后，单击刷新数据按钮！");

// One grid column. The band is an index into the captions that BuildColumns adds, so a band
// inserted there shifts the numbers in kColumns.
struct ColumnDesc {
    int band;
    const char* field;
    const char16_t* caption;
    int width;
    bool visible;
};

// Bands: 0 "凭证" (fixed), 1 text and currency, 2 "借方", 3 "贷方",
// 4 "余额", 5 "扩展", 6 hidden.
constexpr ColumnDesc kColumns[] = {
    {0, "DocDate", u"日期", 80, true},
    {0, "PeriodNo", u"期号", 36, true},
    {0, "DocSNum", u"字号", 72, true},
    {1, "ItExExplanation", u"摘要", 220, true},
    {1, "ItCur", u"货币", 48, true},
    {1, "ExchRate", u"汇率", 70, true},
    {2, "ItDebitFC", u"原币", 100, false},
    {2, "ItDebit", u"本位币", 110, true},
    {3, "ItCreditFC", u"原币", 100, false},
    {3, "ItCredit", u"本位币", 110, true},
    {4, "AcctDC", u"方向", 36, true},
    {4, "ItBalanceFC", u"原币", 100, false},
    {4, "ItBalance", u"本位币", 110, true},
    {5, "ItTotalFC", u"原币金额", 100, true},
    {5, "ItDesc", u"科目描述", 160, true},
    {5, "PeriodName", u"期间", 110, true},
    {5, "DocTaxDate", u"计税日期", 80, true},
    {5, "ItAcctCode", u"科目代码", 80, true},
    {6, "RowID", u"RowID", 60, true},
    {6, "DeciDigit", u"DeciDigit", 40, true},
    {6, "FormatStr", u"FormatStr", 80, true},
};

// These columns start hidden in kColumns and are switched together. ArrangeCurrencyColumns names
// them a second time in its Show call, so both lists must change together.
constexpr const char* kForeignColumns[] = {"ItDebitFC", "ItCreditFC", "ItBalanceFC"};

bool Ticked(const platform::ui::CheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

// Decided by whether GLDetailedBatches takes the code for a real currency, not by comparison with
// kAllCur.
bool AllCurrencies(const QString& code)
{
    return !GLDetailedBatches::IsRealCurrency(code);
}

} // namespace

TFinGLComeGoListBForm::TFinGLComeGoListBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLComeGoListBForm"));
    SetObjType(2042);
    SetTitle(QStringLiteral("往来对账单"));

    cdsData->SetProviderName(QStringLiteral("QX_FinGLComeGoList"));
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    cdsPeriods = CreateClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsInitBalance = CreateClientDataSet(QStringLiteral("cdsInitBalance"));
    cdsInitBalance->SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    // The form works on a currency list of its own, so its Locate does not move the cursor of the
    // shell's data set. Without ListData the list stays closed, which ChooseDisplayCurrency allows
    // for by testing Active.
    if (QXDllExport::ListData) {
        try {
            cdsCur->SetXMLData(QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_DocCur")).XMLData());
        } catch (const platform::Error&) {
            // A shell without the currency list: the display currency takes
            // the system currency's defaults.
        }
    }
    BuildColumns();
    BuildTools();
    FilterBarPanels = {plNote, plCK};
}

TFinGLComeGoListBForm::~TFinGLComeGoListBForm()
{
    // The grid is destroyed after this body, together with the base classes, so its style handler
    // is cut off while the form's members still exist.
    grdData->OnGetContentStyle = nullptr;
    if (frame)
        frame->FreeSelectors();
    // The frame is null until PrepareModule has run, which delete accepts. Deleting it here also
    // takes it out of plNote's children, so Qt does not delete it again.
    delete frame;
    frame = nullptr;
}

void TFinGLComeGoListBForm::BuildColumns()
{
    m_grid.Attach(grdData);
    for (const char16_t* caption : {u"凭证", u"", u"借方", u"贷方", u"余额", u"扩展", u"隐藏"})
        m_grid.AddBand(QString::fromUtf16(caption));
    m_grid.Band(0)->SetFixed(true);
    // Hiding the band hides its columns, although kColumns marks them visible.
    m_grid.Band(6)->SetVisible(false);
    for (const ColumnDesc& c : kColumns)
        m_grid.AddColumn(QLatin1String(c.field), QString::fromUtf16(c.caption), c.width, c.band)->SetVisible(c.visible);
    for (const char* name : {"ExchRate", "ItDebitFC", "ItDebit", "ItCreditFC", "ItCredit", "ItBalanceFC", "ItBalance",
                             "ItTotalFC"})
        Column(name)->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const char* name : {"PeriodNo", "DocSNum", "ItCur", "AcctDC"})
        Column(name)->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    grdData->SetCellHints(true);

    // Colours of the added rows, except on the focused row.
    ColourRowsByText(QStringLiteral("ItExExplanation"), {{ComeGoStatementRows::DayTotalText(), QColor(67, 78, 84)},
                                                         {ComeGoStatementRows::PeriodTotalText(), QColor(128, 128, 0)},
                                                         {ComeGoStatementRows::YearTotalText(), QColor(0, 128, 0)},
                                                         {ComeGoStatementRows::OpeningText(), QColor(128, 0, 0)}});
}

void TFinGLComeGoListBForm::BuildTools()
{
    ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    ckShowDaySum = new platform::ui::CheckBox(QStringLiteral("显示每日合计"), plCK);
    ckShowDaySum->setObjectName(QStringLiteral("ckShowDaySum"));
    // The index keeps the row's last two items at the end: with six items the box goes in at 4,
    // ahead of the former items 4 and 5.
    row->insertWidget(row->count() - 2, ckShowDaySum);
    ckShowDaySum->SetEditValue(Variant(false));
    // The signal clicked comes from the user and not from setChecked, so setting the box in code
    // starts no load. A full load is needed because the day totals are rows of the data set, and
    // Querying keeps a click from starting a second one inside the first.
    connect(ckShowDaySum, &QCheckBox::clicked, this, [this] {
        if (!Querying)
            LoadData(true);
    });

    // The drill-down buttons, left of the navigation.
    const auto button = [this, row](const char* name, const QString& caption, const QString& hint) {
        return AddDrillButton(row, name, caption, hint);
    };
    btnShowDoc = button("btnShowDoc", QStringLiteral("查阅凭证"), QStringLiteral("联查记帐凭证"));
    btnRefDoc = button("btnRefDoc", QStringLiteral("原始凭证"), QStringLiteral("联查记帐凭证的原始凭证"));
    btnShowGL = button("btnShowGL", QStringLiteral("总账"), QString());
    btnShowDetail = button("btnShowDetail", QStringLiteral("明细账"), QString());
    btnShowGL->setVisible(false);
    btnShowDetail->setVisible(false);
    connect(btnShowDoc, &TQXSpeedButton::OnClick, this, [this] { btnShowDocClick(); });
    connect(btnRefDoc, &TQXSpeedButton::OnClick, this, [this] { btnRefDocClick(); });
}

GridColumn* TFinGLComeGoListBForm::Column(const char* fieldName) const
{
    return m_grid.Column(QLatin1String(fieldName));
}

// ---- preparation ------------------------------------------------------------

void TFinGLComeGoListBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("往来对账单"));
    SetSubTitle(QStringLiteral("查阅"));

    frame = new TFinGLComeGoListIfDBFrame(plNote);
    if (frame->ckOnlySelect)
        frame->ckOnlySelect->setChecked(true);
    frame->setFont(font());
    // Set before InitFrame, so a refresh asked for during the set-up would reach LoadData, which
    // drops it while the frame is initialising.
    frame->OnRefresh = [this](bool interactive) { LoadData(interactive); };
    frame->InitFrame();
    frame->ClearItemType();

    // The condition is never true, so an open during PrepareBook brings no rows. It is cleared
    // afterwards, since left in place it would empty the real loads as well.
    WhereText = QStringLiteral("-1=1");
    // RowID only breaks ties of lines without a number.
    FixedOrderText = QStringLiteral("PeriodID, DocDate, DocTaxDate, DocEntry, ItNum, RowID");
    // The list reads the voucher tables themselves: no result table to make.
    PrepareBook(canShow, frame->cdsWhere, kPrompt, nullptr);
    WhereText.clear();
    if (!canShow)
        return;
}

void TFinGLComeGoListBForm::ShowModule(bool& canShow)
{
    // Must come before the base call, because the base is what reloads on show.
    if (m_left)
        AutoRefresh = false;
    TGLBookForm::ShowModule(canShow);
}

void TFinGLComeGoListBForm::changeEvent(QEvent* event)
{
    TGLBookForm::changeEvent(event);
    // The event also comes when the window gains the focus, hence the test for the inactive state.
    // Nothing sets m_left back to false.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && Handle() != 0)
        m_left = true;
}

// ---- the load ---------------------------------------------------------------

void TFinGLComeGoListBForm::LoadData(bool)
{
    // There is no frame before PrepareModule, and a load during the set-up or while closing would
    // work on a half-built or vanishing form.
    if (!frame || Closing() || frame->Initialising())
        return;
    ClientDataSet& where = *frame->cdsWhere;
    // Posts what is still being edited, so that the checks and the query see the values the user
    // has just entered.
    glqueryframes::PostRecord(where);
    if (Text(where, "BeginAcctCode").isEmpty() || !frame->CheckConditions())
        return;
    // An unknown period stops the load before it starts: the message, and
    // the list keeps the rows of the last load.
    try {
        frame->ResolvePeriod();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return;
    }
    RunGuardedLoad([this, &where] {
        // The currency and item type are also stored as text in the record; MergeChangeLog folds
        // these writes into the data, so they do not remain as pending changes.
        FixedWhereText = ComeGoStatementSql::ListWhere(where);
        where.Edit();
        where.FieldByName(QStringLiteral("CurrName")).SetAsString(frame->CurrencyText());
        where.FieldByName(QStringLiteral("ItemTypeDesc")).SetAsString(frame->ItemTypeText());
        where.Post();
        where.MergeChangeLog();
        // Anything but "D", an empty side included, is treated as a credit account.
        m_book.direction = Text(where, "BeginAcctDC") == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("C");
        // Has to precede LoadList, as the display texts and the added rows take their currency and
        // decimals from m_book.
        ChooseDisplayCurrency();
        LoadList();
        if (ArrangeCurrencyColumns())
            RelayoutGrid();
    });
    // The rows were placed with the state updates off.
    UpdateState();
}

void TFinGLComeGoListBForm::ChooseDisplayCurrency()
{
    const ClientDataSet& where = *frame->cdsWhere;
    const QString currCode = Text(where, "CurrCode");
    const QString acctCurr = Text(where, "BeginCurrCode");
    // The choice runs from the chosen currency over the account's own to the system's. A real code
    // such as USD is taken as it is; with ALLCUR an account kept in USD still gives USD, and an
    // account with no currency or ALLCUR gives the system currency.
    QString code = QXDllExport::SysValues.SysCur;
    if (!AllCurrencies(currCode))
        code = currCode;
    else if (!acctCurr.isEmpty() && acctCurr != kAllCur)
        code = acctCurr;
    m_book.currCode = code;
    // Follows the chosen code alone, so it stays true when the account's own currency has supplied
    // currCode.
    m_book.allCurrencies = AllCurrencies(currCode);
    // These defaults stand when the currency list is closed or lacks the code. The rate digits
    // come from the system settings in either case.
    m_book.deciDigit = 2;
    m_book.formatStr = QXDllExport::SysValues.CurFormat;
    m_book.rateDigits = QXDllExport::SysDecimal.Rates;
    if (cdsCur->Active() && cdsCur->Locate(QStringLiteral("CurrCode"), Variant(code))) {
        m_book.deciDigit = Number(*cdsCur, "DeciDigit");
        m_book.formatStr = Text(*cdsCur, "FormatStr");
    }
}

void TFinGLComeGoListBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    // Without a right on the statement the list stays empty: no opening or
    // total rows either.
    if (!frame || !cdsData->Active() || AccessLevel() == 0 || Text(*frame->cdsWhere, "BeginAcctCode").isEmpty())
        return;
    OpenReadList(true);
    const ClientDataSet& where = *frame->cdsWhere;
    // Closed first so that the new range is read, for example PeriodID >= 13 AND PeriodID <= 15.
    // The order matters because the statement is built period by period.
    cdsPeriods->Close();
    cdsPeriods->SetCommandText(QStringLiteral("WHERE PeriodID >= %1 AND PeriodID <= %2 ORDER BY PeriodID")
                                   .arg(Number(where, "BeginPeriodID"))
                                   .arg(Number(where, "EndPeriodID")));
    cdsPeriods->Open();
    const QList<ComeGoStatementRows::Period> periods = ComeGoStatementRows::ReadPeriods(*cdsPeriods);
    cdsPeriods->Close();
    // With no periods in the range, the opening batch is not run and the voucher lines stay as
    // they were read.
    if (periods.isEmpty())
        return;
    const ComeGoStatementRows::Opening opening = ComeGoStatementSql::FetchOpening(Batches(), *cdsInitBalance, where);
    // The box is read at load time, so a tick takes effect with the next load.
    m_book.showDaySum = Ticked(ckShowDaySum);
    // The rows are placed with the cursor: one state update after it.
    const auto scrolled = std::move(cdsData->AfterScroll);
    // A moved-from std::function has an unspecified content, so the handler is emptied explicitly.
    cdsData->AfterScroll = nullptr;
    // Puts the handler back when the block ends, also when Apply throws; without it the buttons
    // would stop following the cursor.
    struct Restore {
        ClientDataSet* ds;
        ClientDataSet::DataSetNotify handler;
        ~Restore() { ds->AfterScroll = handler; }
    } restore{cdsData, scrolled};
    ComeGoStatementRows::Apply(*cdsData, periods, opening, m_book);
}

// The display texts of the amount columns, bound to the fields of each open:
// line-currency amounts in the row's format, the base amounts in the money
// format, the balances (computed columns, whatever type the list gave
// them) by their number in the money and the display currency's format.
void TFinGLComeGoListBForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    bookbase::ShowInRowFormat(*this, ds, {QStringLiteral("ItDebitFC"), QStringLiteral("ItCreditFC"),
                                          QStringLiteral("ItTotalFC")});
    bookbase::ShowInMoneyFormat(ds, {QStringLiteral("ItDebit"), QStringLiteral("ItCredit")});
    // FindField gives null for a column the list does not have, so a missing column is passed
    // over.
    if (Field* rate = ds.FindField(QStringLiteral("ExchRate")))
        rate->SetDisplayFormat(QXDllExport::SysDecimal.RatesFormat);
    if (Field* side = ds.FindField(QStringLiteral("AcctDC")))
        side->OnGetText = [](Field& field, QString& text, bool) { text = bookbase::DirectionText(field.AsString()); };
    // The format is captured by value because the handler runs whenever a cell is drawn, long
    // after this call has returned. A null or empty balance shows as blank and not as a zero.
    auto balance = [this](const QString& format) {
        return [this, format](Field& field, QString& text, bool) {
            text = field.IsNull() || field.AsString().isEmpty() ? QString() : DisplayNumber(field.AsFloat(), format);
        };
    };
    if (Field* f = ds.FindField(QStringLiteral("ItBalance")))
        f->OnGetText = balance(QXDllExport::SysValues.CurFormat);
    if (Field* f = ds.FindField(QStringLiteral("ItBalanceFC")))
        f->OnGetText = balance(m_book.formatStr);
}

QString TFinGLComeGoListBForm::DisplayNumber(double value, const QString& format)
{
    // An empty format, as from a currency row without a FormatStr, falls back to the book's
    // default amount format.
    QString text = Decimal::FromDouble(value).ToString();
    FormatNumberText(text, format.isEmpty() ? bookbase::DefaultAmountFormat() : format);
    return text;
}

bool TFinGLComeGoListBForm::ArrangeCurrencyColumns()
{
    // Looks at the chosen code and not at m_book.currCode: with ALLCUR on a USD account the
    // columns stay hidden although the display currency is USD. With CNY as the system currency,
    // choosing USD shows them and choosing CNY hides them.
    const QString c = Text(*frame->cdsWhere, "CurrCode");
    const bool foreign = !AllCurrencies(c) && c != QXDllExport::SysValues.SysCur;
    bool changed = false;
    for (const char* name : kForeignColumns)
        changed = changed || Column(name)->Visible() != foreign;
    if (changed)
        m_grid.Show({QStringLiteral("ItDebitFC"), QStringLiteral("ItCreditFC"), QStringLiteral("ItBalanceFC")}, foreign);
    // Tells LoadData whether a new layout is needed, so loads that keep the same kind of currency
    // leave the grid alone.
    return changed;
}

// ---- state and drill-down ---------------------------------------------------

void TFinGLComeGoListBForm::UpdateState()
{
    TGLBookForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // Testing rows first avoids reading fields of a closed or empty data set. A row without a
    // positive DocEntry has no voucher to open; ShowVoucher and the double click rely on this
    // button state as well.
    btnShowDoc->setEnabled(rows && Number(*cdsData, "DocEntry") > 0);
    btnRefDoc->setEnabled(rows && Number(*cdsData, "BaseEntry") > 0);
}

void TFinGLComeGoListBForm::UpdateShellActions()
{
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        // Runs after the base so that these states win. Running balances are right only in the
        // order they were built in, so sorting has to stay off along with the other two.
        for (const char* action : {"sbDemandList", "sbSortBy", "sbFind"})
            shell->SetActionState(QLatin1String(action), false, true);
    }
}

// Empty, so a find request that arrives by another way than the disabled shell action does
// nothing.
void TFinGLComeGoListBForm::Find() {}

void TFinGLComeGoListBForm::RestoreLayout(const QString& layoutNo, bool restoreColumns, bool restoreSizes)
{
    TGLBookForm::RestoreLayout(layoutNo, restoreColumns, restoreSizes);
    if (GridColumn* desc = Column("ItDesc"))
        desc->SetCaption(QStringLiteral("科目描述"));
}

void TFinGLComeGoListBForm::OpenDocument(const char* typeField, const char* entryField)
{
    // Coming back from the document keeps the statement as it is.
    OpenRowDocument(typeField, entryField, [this] {
        // AutoRefresh is cleared for the coming show, and m_left makes ShowModule clear it again
        // on later ones.
        AutoRefresh = false;
        m_left = true;
    });
}

void TFinGLComeGoListBForm::btnShowDocClick()
{
    OpenDocument("ObjType", "DocEntry");
}

void TFinGLComeGoListBForm::btnRefDocClick()
{
    OpenDocument("BaseType", "BaseEntry");
}

void TFinGLComeGoListBForm::ShowVoucher()
{
    // The call need not come from the button, so its state is tested here; btnShowDocClick itself
    // does not check the row.
    if (btnShowDoc->isEnabled())
        btnShowDocClick();
}

void TFinGLComeGoListBForm::GridDoubleClick()
{
    if (btnShowDoc->isEnabled())
        btnShowDocClick();
}
