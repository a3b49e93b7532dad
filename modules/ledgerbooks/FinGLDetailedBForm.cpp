#include "modules/ledgerbooks/FinGLDetailedBForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/bookbase/BookPrintJob.h"
#include "framework/BookSnapshot.h"
#include "modules/glqueryframes/FinGLDetailedIfDBFrame.h"
#include "modules/ledgerbooks/GLPrintRange.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "ledger/GLDetailedBatches.h"
#include "modules/ledgerbooks/GLDetailedPass.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/ColumnValues.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>
#include <QLineEdit>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using glqueryframes::Number;
using glqueryframes::Text;
using platform::ui::GridColumn;

namespace {

const QString kAllCur = QStringLiteral("ALLCUR");
const QString kAllCurA = QStringLiteral("ALLCUR_A");
const QString kAmountFormat = QStringLiteral(",0.######;-,0.######");
const QString kPrompt = QStringLiteral("请指定明细分类账查询条件后，单击刷新数据按钮！");

struct ColumnDesc {
    int band;
    const char* field;
    const char16_t* caption;
    int width;
    bool visible;
};

// Bands: 0 the year (fixed), 1 "凭证" (fixed), 2 "科目", 3 text and
// currency, 4 "借方", 5 "贷方", 6 "发生金额", 7 "余额", 8 "扩展", 9 "隐藏".
constexpr ColumnDesc kColumns[] = {
    {0, "DocMonth", u"月", 28, true},
    {0, "DocDay", u"日", 28, true},
    {1, "DocDate", u"日期", 80, true},
    {1, "PeriodNo", u"期号", 36, true},
    {1, "PeriodCode", u"期间", 64, true},
    {1, "DocSNum", u"字号", 64, true},
    {2, "AcctCode", u"代码", 80, true},
    {2, "AcctName", u"名称", 120, true},
    {2, "FullName", u"全称", 160, false},
    {3, "ItExExplanation", u"摘要", 200, true},
    {3, "CurrName", u"货币", 60, true},
    {3, "ItTotalFC", u"原币金额", 100, true},
    {3, "ExchRate", u"汇率", 70, true},
    {3, "Price", u"单价", 80, true},
    {3, "UMName", u"单位", 48, true},
    {4, "DebitQty", u"数量", 80, true},
    {4, "ItDebitFC", u"原币", 100, true},
    {5, "CreditQty", u"数量", 80, true},
    {5, "ItCreditFC", u"原币", 100, true},
    {6, "ItDebit", u"借方", 110, true},
    {6, "ItCredit", u"贷方", 110, true},
    {7, "AcctDC", u"方向", 36, true},
    {7, "Qty", u"数量", 80, true},
    {7, "ItBalanceFC", u"原币", 100, true},
    {7, "ItBalance", u"本位币", 110, true},
    {8, "TaxDate", u"计税日期", 80, true},
    {8, "ItDesc", u"科目描述", 120, true},
    {8, "PayDate", u"结算日期", 80, true},
    {8, "PayMthDesc", u"结算方式", 80, true},
    {8, "PayNum", u"结算号", 80, true},
    {8, "OffsettingAcctCode", u"对方科目代码", 90, true},
    {8, "OffsettingFullName", u"对方科目", 140, true},
    {8, "OffsettingItDesc", u"对方科目描述", 120, true},
    {8, "BaseRef", u"原始凭证编号", 90, true},
    {8, "Handler", u"经办人", 60, true},
    {8, "Ratifier", u"审核", 60, true},
    {8, "Checker", u"复核", 60, true},
    {8, "PurseBearer", u"登帐", 60, true},
    {8, "Maker", u"制单人", 60, true},
    {8, "MakeDate", u"制单日期", 80, true},
    {9, "RowID", u"RowID", 60, true},
    {9, "DeciDigit", u"DeciDigit", 40, true},
    {9, "FormatStr", u"FormatStr", 80, true},
};

// Formatted by the column; the line-currency amounts and the balances by
// their fields' display texts (the row's or the book's format).
constexpr const char* kNumberColumns[] = {"ExchRate", "Price", "DebitQty", "CreditQty", "ItDebit", "ItCredit", "Qty"};
constexpr const char* kCentredColumns[] = {"DocMonth", "DocDay", "PeriodNo", "PeriodCode", "DocSNum", "AcctDC"};

// rows of source (0-based, in that order) as ledger's rows, their blocks
// shared: not logged, and with no check of required fields (a list's
// lines keep empty values its metadata may mark required, as a load does).
void ShareRows(ClientDataSet& ledger, ClientDataSet& source, const QList<int>& rows)
{
    std::vector<Field*> required;
    for (int i = 0; i < ledger.FieldCount(); ++i) {
        Field& f = ledger.Fields(i);
        if (f.Required()) {
            f.SetRequired(false);
            required.push_back(&f);
        }
    }
    const bool logging = ledger.LogChanges();
    ledger.SetLogChanges(false);
    struct Restore {
        ClientDataSet& ledger;
        std::vector<Field*>& required;
        bool logging;
        ~Restore()
        {
            ledger.SetLogChanges(logging);
            for (Field* f : required)
                f->SetRequired(true);
        }
    } restore{ledger, required, logging};
    ledger.AppendRowsFrom(source, rows);
    ledger.First();
}

bool Ticked(const platform::ui::CheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

TFinGLDetailedBForm::TFinGLDetailedBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLDetailedBForm"));
    SetObjType(2062);
    SetTitle(QStringLiteral("明细分类账"));

    cdsData->SetProviderName(QStringLiteral("QX_FINVoucherBaseList"));
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    m_frameCurrencies = CreateClientDataSet(QStringLiteral("cdsFrameCur"));
    cdsPeriods = CreateClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsInitBalance = CreateClientDataSet(QStringLiteral("cdsInitBalance"));
    cdsInitBalance->SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    cdsAccount = CreateClientDataSet(QStringLiteral("cdsAccount"));
    cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    cdsBatchLines = CreateClientDataSet(QStringLiteral("cdsBatchLines"));
    cdsBatchLines->SetProviderName(QStringLiteral("QX_FINVoucherBaseList"));
    if (QXDllExport::ListData) {
        try {
            cdsCur->SetXMLData(QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_DocCur")).XMLData());
        } catch (const platform::Error&) {
            // A shell without the currency list: the frame reads the
            // currencies itself and the book currency takes the defaults.
        }
    }

    BuildColumns();
    BuildTools();
    FilterBarPanels = {plNote, plCK};
}

TFinGLDetailedBForm::~TFinGLDetailedBForm()
{
    grdData->OnGetContentStyle = nullptr;
    delete frame;
    frame = nullptr;
}

void TFinGLDetailedBForm::BuildColumns()
{
    static const char16_t* const bandCaptions[] = {u"", u"凭证", u"科目", u"", u"借方", u"贷方", u"发生金额",
                                                    u"余额", u"扩展", u"隐藏"};
    QList<platform::ui::GridBand*> bands;
    for (int i = 0; i < 10; ++i) {
        platform::ui::GridBand* band = grdData->CreateBand(QString::fromUtf16(bandCaptions[i]));
        band->SetFixed(i <= 1);
        bands.append(band);
    }
    bands[9]->SetVisible(false);
    for (const ColumnDesc& c : kColumns) {
        GridColumn* column = grdData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        column->SetBand(bands[c.band]);
    }
    for (const char* name : kNumberColumns)
        Column(name)->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const char* name : {"ItTotalFC", "ItDebitFC", "ItCreditFC", "ItBalanceFC", "ItBalance"})
        Column(name)->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const char* name : kCentredColumns)
        Column(name)->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    grdData->SetCellHints(true);

    // Colours of the added rows, except on the focused row.
    ColourRowsByText(QStringLiteral("ItExExplanation"), {{GLDetailedPass::DayTotalText(), QColor(67, 78, 84)},
                                                         {GLDetailedPass::PeriodTotalText(), QColor(128, 128, 0)},
                                                         {GLDetailedPass::YearTotalText(), QColor(0, 128, 0)},
                                                         {GLDetailedPass::OpeningText(), QColor(0, 0, 128)}});
}

void TFinGLDetailedBForm::BuildTools()
{
    ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));
    ckIsOffsetting =
        AddOption(QStringLiteral("ckIsOffsetting"), QStringLiteral("依据对方科目多条显示"), QStringLiteral("IsOffsetting"));
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    auto box = [this, row](const char* name, const QString& caption) {
        auto* b = new platform::ui::CheckBox(caption, plCK);
        b->setObjectName(QLatin1String(name));
        row->insertWidget(row->count() - 2, b);
        b->SetEditValue(Variant(false));
        return b;
    };
    ckShowDaySum = box("ckShowDaySum", QStringLiteral("显示每日合计"));
    ckShowQty = box("ckShowQty", QStringLiteral("显示数量及单价"));
    connect(ckShowDaySum, &QCheckBox::clicked, this, [this] {
        if (!Querying && !(frame && frame->Loading))
            LoadData(true);
    });
    connect(ckShowQty, &QCheckBox::clicked, this, [this] { ckShowQtyClick(); });

    // The drill-down buttons, left of the navigation.
    const auto button = [this, row](const char* name, const QString& caption, const QString& hint) {
        return AddDrillButton(row, name, caption, hint);
    };
    btnShowDoc = button("btnShowDoc", QStringLiteral("查阅凭证"), QStringLiteral("联查记帐凭证"));
    btnShowRef = button("btnShowRef", QStringLiteral("原始凭证"), QStringLiteral("联查记帐凭证的原始凭证"));
    btnShow = button("btnShow", QStringLiteral("总账"), QStringLiteral("查阅总分类账"));
    connect(btnShowDoc, &TQXSpeedButton::OnClick, this, [this] { btnShowDocClick(); });
    connect(btnShowRef, &TQXSpeedButton::OnClick, this, [this] { btnShowRefClick(); });
    connect(btnShow, &TQXSpeedButton::OnClick, this, [this] { btnShowClick(); });
    btnDocPrint = button("btnDocPrint", QStringLiteral("批量打印"), QStringLiteral("批量打印科目明细帐"));
    btnDocPrint->setEnabled(true);
    connect(btnDocPrint, &TQXSpeedButton::OnClick, this, [this] {
        try {
            btnDocPrintClick();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
}

GridColumn* TFinGLDetailedBForm::Column(const char* fieldName) const
{
    return grdData->ColumnByFieldName(QLatin1String(fieldName));
}

bool TFinGLDetailedBForm::ColumnVisible(const char* fieldName) const
{
    const GridColumn* c = Column(fieldName);
    return c && c->Visible();
}

void TFinGLDetailedBForm::ShowColumns(std::initializer_list<const char*> fields, bool visible)
{
    for (const char* name : fields) {
        if (GridColumn* c = Column(name))
            c->SetVisible(visible);
    }
}

// ---- preparation ------------------------------------------------------------

void TFinGLDetailedBForm::PrepareModule(bool& canShow)
{
    btnShow->setEnabled(false);
    SetTitle(QStringLiteral("明细分类账"));
    SetSubTitle(QStringLiteral("查阅"));

    frame = new TFinGLDetailedIfDBFrame(plNote);
    frame->setFont(font());
    frame->OnRefresh = [this](bool interactive) { LoadData(interactive); };
    if (cdsCur->Active())
        m_frameCurrencies->SetXMLData(cdsCur->XMLData());
    frame->cdsCur = m_frameCurrencies;
    frame->InitFrame();

    ClientDataSet& where = *frame->cdsWhere;
    where.Edit();
    where.FieldByName(QStringLiteral("DueTag")).SetValue(Variant(true));
    where.Post();

    WhereText = QStringLiteral("-1=1");
    FixedOrderText = GLDetailedBatches::OrderText();
    // The list reads the voucher tables themselves: no result table to make.
    PrepareBook(canShow, frame->cdsWhere, kPrompt, nullptr,
                QStringLiteral("DocStatus <> 'CA'"));
    if (!canShow)
        return;

    grdData->BeginUpdate();
    grdData->Bands(0)->SetCaption(frame->Conditions().beginYearText + QStringLiteral("年"));
    ShowColumns({"CurrName", "ExchRate", "ItDebitFC", "ItCreditFC", "ItBalanceFC", "ItTotalFC", "UMName", "Price",
                 "DebitQty", "CreditQty", "Qty"},
                false);
    ArrangeAmountBands();
    grdData->EndUpdate();
    Relayout(0);
}

void TFinGLDetailedBForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    if (!kind.startsWith(QLatin1Char('O')) || !frame || value.IsEmpty())
        return;
    const QString xml = value.ToString();
    if (xml.isEmpty())
        return;
    frame->LoadConditions(xml, name);
}

// ---- the load ---------------------------------------------------------------

void TFinGLDetailedBForm::LoadData(bool interactive)
{
    if (!frame || Closing())
        return;
    ClientDataSet& where = *frame->cdsWhere;
    glqueryframes::PostRecord(where);
    if (!frame->Conditions().accountChosen)
        return;
    RunGuardedLoad([this, &where, interactive] {
        if (interactive) {
            frame->ResolvePeriods();
            where.Edit();
            where.FieldByName(QStringLiteral("CurrName")).SetAsString(frame->Conditions().currName);
            where.Post();
            where.MergeChangeLog();
        }
        m_direction = Text(where, "BeginAcctDC");
        m_offsetting = glqueryframes::Flag(where, "IsOffsetting");
        ChooseBookCurrency(Text(where, "BeginCurrCode"));
        WhereText = GLDetailedBatches::FilterWhere(where);
        // In the ledger's own order the list is read unordered and its rows
        // are ordered on the client (AfterLoadData), as the batch print
        // orders them: the server streams the rows while its joins make
        // them instead of sorting the wide rows first.
        const QString fixedOrder = FixedOrderText;
        const bool ordersRows = OrderText.trimmed().isEmpty() && fixedOrder == GLDetailedBatches::OrderText();
        struct RestoreOrder {
            QString& text;
            QString kept;
            ~RestoreOrder() { text = kept; }
        } restoreOrder{FixedOrderText, fixedOrder};
        if (ordersRows)
            FixedOrderText.clear();
        m_unorderedRead = ordersRows ? BuildCommandText(CurrentCommandParts()) : QString();
        LoadList();
        btnShow->setEnabled(true);
        SetTitle(Text(where, "BeginAcctName") + QStringLiteral("明细账"));
        grdData->Bands(0)->SetCaption(frame->Conditions().beginYearText + QStringLiteral("年"));
        if (interactive && ArrangeCurrencyColumns())
            Relayout(0);
    });
    // The pass moved the cursor with the state updates off.
    UpdateState();
}

void TFinGLDetailedBForm::ChooseBookCurrency(const QString& acctCurr)
{
    const ClientDataSet& where = *frame->cdsWhere;
    const QString currCode = Text(where, "CurrCode");
    QString code = QXDllExport::SysValues.SysCur;
    if (GLDetailedBatches::IsRealCurrency(currCode))
        code = currCode;
    else if (!acctCurr.isEmpty() && acctCurr != kAllCur)
        code = acctCurr;
    m_currCode = code;
    m_fixRate = Decimal::FromInteger(1);
    m_priceDigits = 2;
    m_formatStr = QXDllExport::SysValues.CurFormat;
    if (cdsCur->Active() && cdsCur->Locate(QStringLiteral("CurrCode"), Variant(code))) {
        // The shell's currency list may come without the fixed rate: then
        // the shell's own fixed rate of the currency.
        if (const Field* fix = cdsCur->FindField(QStringLiteral("FixPrcnt")))
            m_fixRate = Decimal::FromVariant(fix->Value());
        else if (QXDllExport::ShellIntf)
            m_fixRate = Decimal::FromDouble(std::max(0.0, QXDllExport::GetCurrencyFixRate(code)));
        m_priceDigits = Number(*cdsCur, "DeciDigit");
        m_formatStr = Text(*cdsCur, "FormatStr");
    }
}

void TFinGLDetailedBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    // Rows of a read without the ORDER BY (also when read again with the
    // same text) go into the ledger's order first.
    if (cdsData->Active() && !m_unorderedRead.isEmpty() && cdsData->CommandText() == m_unorderedRead &&
        cdsData->RecordCount() > 1) {
        const std::vector<int> order = GLDetailedBatches::OrderRows(*cdsData);
        cdsData->KeepRowsInOrder(QList<int>(order.begin(), order.end()));
    }
    // Without a right on the ledger the list stays empty: no opening or
    // total rows either.
    if (!frame || !frame->Conditions().accountChosen || !cdsData->Active() || AccessLevel() == 0)
        return;
    InstallDisplayTexts();
    const ClientDataSet& where = *frame->cdsWhere;
    const int begin = Number(where, "BeginPeriodID");
    const int end = Number(where, "EndPeriodID");
    const QList<GLDetailedPass::Period> periods = ReadPeriods(begin, end);
    if (periods.isEmpty())
        return;
    const GLDetailedBatches::Opening opening =
        GLDetailedBatches::FetchOpening(Batches(), *cdsInitBalance, GLDetailedBatches::OpeningParams(where, Ticked(ckDueTag)));
    const GLDetailedPass::Book book =
        MakeBook(Text(where, "BeginUMName"), Text(where, "BeginAcctName"), Text(where, "BeginAcctCode"));
    // The pass moves the cursor to place its rows: one state update after it.
    const auto scrolled = std::move(cdsData->AfterScroll);
    cdsData->AfterScroll = nullptr;
    struct Restore {
        ClientDataSet* ds;
        ClientDataSet::DataSetNotify handler;
        ~Restore() { ds->AfterScroll = handler; }
    } restore{cdsData, scrolled};
    GLDetailedPass::Run(*cdsData, periods, opening, book);
}

QList<GLDetailedPass::Period> TFinGLDetailedBForm::ReadPeriods(int begin, int end)
{
    cdsPeriods->Close();
    cdsPeriods->SetCommandText(QStringLiteral("WHERE PeriodID >= %1 AND PeriodID <= %2 ORDER BY PeriodID").arg(begin).arg(end));
    cdsPeriods->Open();
    return GLDetailedPass::ReadPeriods(*cdsPeriods);
}

GLDetailedPass::Book TFinGLDetailedBForm::MakeBook(const QString& umName, const QString& acctName,
                                                    const QString& acctCode) const
{
    const ClientDataSet& where = *frame->cdsWhere;
    GLDetailedPass::Book book;
    book.direction = m_direction;
    book.currMode = Text(where, "CurrCode");
    book.currCode = m_currCode;
    book.fixRate = m_fixRate;
    book.priceDigits = m_priceDigits;
    book.formatStr = m_formatStr;
    book.rateDigits = QXDllExport::SysDecimal.Rates;
    book.umName = umName;
    book.acctName = acctName;
    book.acctCode = acctCode;
    book.offsetting = m_offsetting;
    book.showDaySum = Ticked(ckShowDaySum);
    book.beginPeriodId = Number(where, "BeginPeriodID");
    return book;
}

// Display texts of the amount columns, bound to the fields of each open.
void TFinGLDetailedBForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    auto set = [&ds](const char* name, std::function<void(Field&, QString&, bool)> handler) {
        if (Field* f = ds.FindField(QLatin1String(name)))
            f->OnGetText = std::move(handler);
    };
    set("AcctDC", [this, &ds](Field& field, QString& text, bool) {
        const Field* balance = ds.FindField(QStringLiteral("ItBalance"));
        text = GLDetailedPass::DirectionText(balance ? balance->Value() : Variant(), m_direction, field.AsString());
    });
    set("ItBalance", [this](Field& field, QString& text, bool) {
        text = field.IsNull() ? QString() : DisplayNumber(std::abs(field.AsFloat()), QXDllExport::SysValues.CurFormat);
    });
    set("ItBalanceFC", [this](Field& field, QString& text, bool) {
        text = field.IsNull() ? QString() : DisplayNumber(std::abs(field.AsFloat()), m_formatStr);
    });
    auto ownFormat = [this, &ds](Field& field, QString& text, bool) {
        text = field.IsNull() ? QString() : DisplayNumber(field.AsFloat(), Text(ds, "FormatStr"));
    };
    // Amounts, quantities, prices and the rate by the field's number, whatever
    // type the list gave the column (a computed column whose first row is
    // empty arrives untyped on SQLite and holds its numbers as text).
    // The debit and credit take the money format of the balance beside them.
    for (const char* name : kNumberColumns) {
        const bool money = qstrcmp(name, "ItDebit") == 0 || qstrcmp(name, "ItCredit") == 0;
        const QString format = qstrcmp(name, "ExchRate") == 0 ? QXDllExport::SysDecimal.RatesFormat
                               : money                       ? QXDllExport::SysValues.CurFormat
                                                             : kAmountFormat;
        set(name, [this, format](Field& field, QString& text, bool) {
            text = field.IsNull() || field.AsString().isEmpty() ? QString() : DisplayNumber(field.AsFloat(), format);
        });
    }
    set("ItDebitFC", ownFormat);
    set("ItCreditFC", ownFormat);
    set("ItTotalFC", ownFormat);
    auto offsetting = [this, &ds](const char* own) {
        return [this, &ds, own](Field& field, QString& text, bool) {
            text = m_offsetting ? Text(ds, own) : field.AsString();
        };
    };
    set("OffsettingAcctCode", offsetting("AcctCode"));
    set("OffsettingFullName", offsetting("AcctName"));
    set("OffsettingItDesc", offsetting("ItDesc"));
}

QString TFinGLDetailedBForm::DisplayNumber(double value, const QString& format)
{
    QString text = Decimal::FromDouble(value).ToString();
    FormatNumberText(text, format.isEmpty() ? kAmountFormat : format);
    return text;
}

// ---- columns ----------------------------------------------------------------

bool TFinGLDetailedBForm::ArrangeCurrencyColumns()
{
    const QString c = Text(*frame->cdsWhere, "CurrCode");
    bool changed = false;
    if (c == kAllCur || c == QXDllExport::SysValues.SysCur || c.isEmpty()) {
        if (ColumnVisible("ExchRate") || ColumnVisible("ItDebitFC") || ColumnVisible("ItTotalFC")) {
            ShowColumns({"CurrName", "ExchRate", "ItTotalFC", "ItDebitFC", "ItCreditFC", "ItBalanceFC"}, false);
            changed = true;
        }
    } else if (c == kAllCurA) {
        if (!ColumnVisible("ItTotalFC")) {
            ShowColumns({"CurrName", "ExchRate", "ItTotalFC"}, true);
            ShowColumns({"ItDebitFC", "ItCreditFC", "ItBalanceFC"}, false);
            changed = true;
        }
    } else if (!ColumnVisible("ItBalanceFC")) {
        ShowColumns({"CurrName", "ItTotalFC"}, false);
        ShowColumns({"ExchRate", "ItDebitFC", "ItCreditFC", "ItBalanceFC"}, true);
        changed = true;
    }
    if (changed)
        ArrangeAmountBands();
    return changed;
}

void TFinGLDetailedBForm::ArrangeAmountBands()
{
    const bool foreign = ColumnVisible("ItBalanceFC");
    const bool split = foreign || Ticked(ckShowQty);
    GridColumn* debit = Column("ItDebit");
    GridColumn* credit = Column("ItCredit");
    if (split) {
        debit->SetBand(grdData->Bands(4));
        credit->SetBand(grdData->Bands(5));
        const QString caption = foreign ? QStringLiteral("本位币") : QStringLiteral("金额");
        debit->SetCaption(caption);
        credit->SetCaption(caption);
        Column("ItBalance")->SetCaption(caption);
    } else {
        debit->SetBand(grdData->Bands(6));
        credit->SetBand(grdData->Bands(6));
        debit->SetCaption(QStringLiteral("借方"));
        credit->SetCaption(QStringLiteral("贷方"));
        Column("ItBalance")->SetCaption(QStringLiteral("金额"));
    }
    grdData->Bands(4)->SetVisible(split);
    grdData->Bands(5)->SetVisible(split);
    grdData->Bands(6)->SetVisible(!split);
}

void TFinGLDetailedBForm::ckShowQtyClick()
{
    if (Querying)
        return;
    QXDllExport::WaitScope wait;
    const bool show = Ticked(ckShowQty);
    if (show == ColumnVisible("DebitQty"))
        return;
    grdData->BeginUpdate();
    ShowColumns({"UMName", "Price", "DebitQty", "CreditQty", "Qty"}, show);
    ArrangeAmountBands();
    grdData->EndUpdate();
    Relayout(0);
}

// ---- drill-down -------------------------------------------------------------

void TFinGLDetailedBForm::UpdateState()
{
    TGLBookForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    btnShowDoc->setEnabled(rows && Number(*cdsData, "ObjType") >= 1);
    btnShowRef->setEnabled(rows && Number(*cdsData, "BaseType") >= 1);
    if (IQXShell* shell = QXDllExport::ShellIntf; shell && !Closing())
        shell->SetActionState(QStringLiteral("sbKJDoc"), btnShowDoc->isEnabled(), true);
}

void TFinGLDetailedBForm::UpdateShellActions()
{
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbAccessories"})
        shell->SetActionState(QLatin1String(action), false, true);
    shell->SetActionState(QStringLiteral("sbKJDoc"), btnShowDoc->isEnabled(), true);
}

void TFinGLDetailedBForm::OpenDocument(const char* typeField, const char* entryField)
{
    OpenRowDocument(typeField, entryField);
}

void TFinGLDetailedBForm::btnShowDocClick()
{
    OpenDocument("ObjType", "DocEntry");
}

void TFinGLDetailedBForm::btnShowRefClick()
{
    OpenDocument("BaseType", "BaseEntry");
}

void TFinGLDetailedBForm::ShowVoucher()
{
    if (btnShowDoc->isEnabled())
        btnShowDocClick();
}

void TFinGLDetailedBForm::GridDoubleClick()
{
    if (btnShowDoc->isEnabled())
        btnShowDocClick();
}

void TFinGLDetailedBForm::btnShowClick()
{
    try {
        OpenLinked(QStringLiteral("F061"), QStringLiteral("GLDetailed"), [](ClientDataSet& openWhere) {
            Field& curr = openWhere.FieldByName(QStringLiteral("CurrCode"));
            // The general ledger has no mode with each line's own currency.
            if (curr.AsString() == kAllCurA)
                curr.SetAsString(kAllCur);
        });
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

// ---- printing and set-up ----------------------------------------------------

void TFinGLDetailedBForm::Print()
{
    PrintHandOver(2062, QStringLiteral("明细分类账"), QStringLiteral("RowID"));
}

void TFinGLDetailedBForm::PrintPreview()
{
    Print();
}

void TFinGLDetailedBForm::Find()
{
}

void TFinGLDetailedBForm::Setup()
{
    ShowFixSetup();
}

// ---- batch printing ---------------------------------------------------------

void TFinGLDetailedBForm::btnDocPrintClick()
{
    if (!frame || bookbase::NeverLoaded(*this, kPrompt))
        return;
    ClientDataSet& where = *frame->cdsWhere;
    glqueryframes::PostRecord(where);
    const glqueryframes::FrameConditions conditions = frame->Conditions();
    where.Edit();
    where.FieldByName(QStringLiteral("CurrName")).SetAsString(conditions.currName);
    where.Post();
    where.MergeChangeLog();

    // Period 1 of the begin year to the ledger's end period, levels 1 to 2, leaf accounts.
    GLPrintRange::Proposal proposal;
    proposal.beginLevels = 1;
    proposal.endLevels = 2;
    proposal.beginYear = conditions.beginYear;
    proposal.beginPeriod = 1;
    proposal.endYear = conditions.endYear;
    proposal.endPeriod = conditions.endPeriod;
    proposal.onlyIsNode = true;
    GLPrintRange::Range range;
    if (!GLPrintRange::AskRange(this, proposal, range))
        return;

    // What a load takes from the record: the user's again after the run.
    struct Kept {
        QString direction, currCode, formatStr;
        Decimal fixRate;
        int priceDigits = 2;
        bool offsetting = false;
    } kept;
    bookbase::BatchSteps steps;
    steps.keep = [&] {
        kept = {m_direction, m_currCode, m_formatStr, m_fixRate, m_priceDigits, m_offsetting};
    };
    steps.frameLoading = [this](bool on) { frame->Loading = on; };
    steps.collect = [&](bookbase::PrintGroups& groups) { CollectLedgers(range, groups); };
    steps.restore = [&] {
        m_direction = kept.direction;
        m_currCode = kept.currCode;
        m_formatStr = kept.formatStr;
        m_fixRate = kept.fixRate;
        m_priceDigits = kept.priceDigits;
        m_offsetting = kept.offsetting;
        cdsAccount->Close();
        cdsBatchLines->Close();
    };
    steps.reload = [this] { LoadData(false); };
    bookbase::RunBatchPrint(*this, where, {2062, QStringLiteral("明细分类账")}, steps);
}

// The range read once and split by account: one list read of every listed
// account's subtree, one opening batch for all of them, then per account
// its rows (in the list's order), the pass with its own balance side and
// book currency, and the rule of what is printed. Each group is what the
// account's own load gives.
void TFinGLDetailedBForm::CollectLedgers(const GLPrintRange::Range& range, bookbase::PrintGroups& groups)
{
    ClientDataSet& where = *frame->cdsWhere;
    where.Edit();
    auto set = [&where](const char* name, const Variant& value) {
        where.FieldByName(QLatin1String(name)).SetValue(value);
    };
    set("BeginPeriodID", Variant(range.beginPeriodID));
    set("BeginDate", Variant(range.beginDate));
    set("BeginPeriodCode", Variant(range.beginPeriodCode));
    set("EndPeriodID", Variant(range.endPeriodID));
    set("EndDate", Variant(range.endDate));
    set("EndPeriodCode", Variant(range.endPeriodCode));
    set("BeingTag", Variant(range.noMovement));
    set("BeingBalanceTag", Variant(range.noMovementNoBalance));
    set("OnlyIsNode", Variant(range.onlyIsNode));
    where.Post();
    where.MergeChangeLog();

    struct Account {
        int id = 0;
        GLDetailedBatches::Subtree subtree;
        QString code, name, currCode, direction, umName;
    };
    QList<Account> accounts;
    cdsAccount->Close();
    cdsAccount->SetCommandText(range.AccountCommandText());
    cdsAccount->Open();
    for (cdsAccount->First(); !cdsAccount->Eof(); cdsAccount->Next())
        accounts.append({Number(*cdsAccount, "AcctID"),
                         {Number(*cdsAccount, "AcctType"), Text(*cdsAccount, "LevelCode")},
                         Text(*cdsAccount, "AcctCode"), Text(*cdsAccount, "FullName"),
                         Text(*cdsAccount, "CurrCode"), Text(*cdsAccount, "DC"), Text(*cdsAccount, "UMName")});
    cdsAccount->Close();
    if (accounts.isEmpty())
        return;
    QList<GLDetailedBatches::Subtree> subtrees;
    QList<int> ids;
    for (const Account& a : accounts) {
        subtrees.append(a.subtree);
        ids.append(a.id);
    }
    m_offsetting = glqueryframes::Flag(where, "IsOffsetting");

    // Without a right on the ledger every list is empty (the browse form's
    // condition) and gets no added rows, as in the account's own load.
    const bool built = AccessLevel() != 0;
    QList<GLDetailedPass::Period> periods;
    QHash<int, GLDetailedBatches::Opening> openings;
    if (built) {
        periods = ReadPeriods(range.beginPeriodID, range.endPeriodID);
        if (!periods.isEmpty())
            openings = GLDetailedBatches::FetchOpenings(Batches(), *cdsInitBalance,
                                                 GLDetailedBatches::RangeOpeningParams(where, Ticked(ckDueTag), ids));
    }
    TChildBrowseForm::CommandParts parts = CurrentCommandParts();
    parts.whereText = GLDetailedBatches::RangeFilterWhere(where, subtrees);
    // In the ledger's own order (no order of the user's after it) the read
    // comes unordered and the rows are ordered here (ties by voucher and
    // line): the server then streams the rows as its joins make them, while
    // they are read, instead of sorting all the wide rows first (on
    // PostgreSQL a sort that spills to disk), and the client orders only
    // the keys.
    const bool ordersRows = parts.orderText.trimmed().isEmpty() && parts.fixedOrderText == GLDetailedBatches::OrderText();
    if (ordersRows)
        parts.fixedOrderText.clear();
    ClientDataSet& all = *cdsBatchLines;
    all.Close();
    all.SetCommandText(BuildCommandText(parts));
    all.Open();

    // Each row to the subtrees that hold its account (the offsetting view
    // by the offsetting account).
    const bool offs = m_offsetting;
    const Field* typeField = all.FindField(offs ? QStringLiteral("OffsAcctType") : QStringLiteral("AcctType"));
    const Field* levelField = all.FindField(offs ? QStringLiteral("OffsLevelCode") : QStringLiteral("AcctLevelCode"));
    const int lineCount = all.RecordCount();
    std::vector<int> order;
    if (ordersRows) {
        order = GLDetailedBatches::OrderRows(all);
    } else {
        order.resize(size_t(lineCount));
        for (int r = 0; r < lineCount; ++r)
            order[size_t(r)] = r;
    }
    QList<QList<int>> rowsOf = GLDetailedBatches::SplitRowsBySubtree(subtrees, all, typeField, levelField, order);

    // Every account's ledger shares the list's rows (nothing is read or
    // copied); the pass writes its own values into them. The ledgers take
    // the read's fields and attributes: with nothing logged its delta is
    // just that (no row is read), less the delta's own mark.
    platform::DataPacket metadata;
    if (all.ChangeCount() == 0) {
        const bool marked = all.PacketAttributes().Contains(QStringLiteral("DATASET_DELTA"));
        metadata = all.Delta();
        if (!marked)
            metadata.attributes.Remove(QStringLiteral("DATASET_DELTA"));
    } else {
        metadata = platform::PacketMetadata(all);
    }
    metadata.params.clear();
    // Every ledger first takes its rows and its book (the form's balance
    // side and book currency of the account); then the passes run, spread
    // over threads (each writes only its own ledger); then the groups are
    // added in the accounts' order. A pass that failed fails the run there:
    // the accounts before it are collected, as when they ran one by one.
    std::vector<std::unique_ptr<ClientDataSet>> ledgers;
    ledgers.reserve(size_t(accounts.size()));
    std::vector<GLDetailedPass::Job> jobs;
    const bool passes = built && !periods.isEmpty();
    const GLDetailedBatches::Opening noOpening;
    // The group each ledger is numbered as before it is known which are
    // printed: the next one if every account with lines (and, when those
    // without movement are printed too, every account) is printed. Groups
    // renumber the rows of a ledger whose guess was wrong.
    int expectedGroup = groups.Count();
    // Right after its pass, on its thread, each ledger's rows are checked
    // for the groups as the group it was numbered as (see Foresee): the
    // groups then only append them.
    std::vector<std::optional<bookbase::PrintGroups::Forecast>> forecasts(size_t(accounts.size()));
    for (int i = 0; i < accounts.size(); ++i) {
        const Account& a = accounts[i];
        auto ledger = std::make_unique<ClientDataSet>();
        ledger->SetData(metadata);
        ShareRows(*ledger, all, rowsOf[i]);
        rowsOf[i] = {};
        if (passes) {
            m_direction = a.direction;
            ChooseBookCurrency(a.currCode);
            GLDetailedPass::Job job;
            job.list = ledger.get();
            const auto opening = openings.constFind(a.id);
            job.opening = opening != openings.cend() ? &*opening : &noOpening;
            job.book = MakeBook(a.umName, a.name, a.code);
            job.book.printGroup = expectedGroup + 1;
            if (!range.noMovement || ledger->RecordCount() > 0)
                ++expectedGroup;
            job.book.entryIsGroup = true;
            job.after = [&forecast = forecasts[size_t(i)], &ledger = *ledger, group = job.book.printGroup, &a] {
                forecast = bookbase::PrintGroups::Foresee(ledger, group, a.code, a.name);
            };
            jobs.push_back(std::move(job));
        }
        ledgers.push_back(std::move(ledger));
    }
    GLDetailedPass::RunAll(jobs, periods);
    for (int i = 0; i < accounts.size(); ++i) {
        const Account& a = accounts[i];
        ClientDataSet& ledger = *ledgers[size_t(i)];
        if (passes && jobs[size_t(i)].failure)
            std::rethrow_exception(jobs[size_t(i)].failure);
        const int rows = ledger.RecordCount();
        bool printed = rows > 3 || !range.noMovement;
        if (printed && rows <= 3 && range.noMovementNoBalance) {
            const Field* balance = ledger.FindField(QStringLiteral("ItBalance"));
            printed = rows > 0 && balance && !Decimal::FromVariant(ledger.ValueAt(0, balance->Index())).IsZero();
        }
        if (printed && forecasts[size_t(i)])
            groups.AddAll(ledger, a.code, a.name, *forecasts[size_t(i)]);
        else if (printed)
            groups.AddAll(ledger, a.code, a.name);
        ledgers[size_t(i)].reset();
    }
    all.Close();
}
