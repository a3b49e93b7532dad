// Pictures of the voucher desk's popups for scripts/render-ui, over a
// temporary server's account set with the small ledger of the balance
// tests. The settings go to a private folder, so nothing of the user's
// changes.

#include "framework/QXDllExport.h"
#include "controls/forms/QXFrameSettings.h"
#include "modules/voucherdesk/journal/FinReVoucherNumForm.h"
#include "modules/voucherdesk/entry/FinSetAcctShowTypeForm.h"
#include "modules/voucherdesk/lines/FinShowBalanceForm.h"
#include "modules/voucherdesk/templates/FinVTempletMForm.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/entry/FinVoucherMForm.h"
// GL journal
#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "modules/voucherdesk/import/DefVoucherImportForm.h"
#include "modules/voucherdesk/import/FinVoucherExportForm.h"
#include "modules/voucherdesk/import/FinVoucherInOutForm.h"
#include "modules/voucherdesk/tests/VoucherSheet.h"
#include "testing/MessageDialogScript.h"
#include "framework/common/pickers/DateifFrame.h"
#include "controls/widgets/QXCtrls.h"
#include <QRadioButton>
#include "modules/voucherdesk/lines/FinVCheckEnterForm.h"
#include "modules/voucherdesk/templates/FinVTempletFindForm.h"
#include "modules/voucherdesk/entry/FinVoucherFindForm.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowMForm.h"
#include "modules/voucherdesk/cashflow/FinVoucherRowFlowMForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "modules/voucherdesk/tests/VoucherFormLines.h"
#include "modules/voucherdesk/tests/VoucherLedgerSeed.h"
#include "platform/ui/Editors.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Sets up what the forms need to be built outside the real program: a server with the "demo"
// account set, user rights and a loaded plugin. Everything happens in the constructor, so whoever
// holds the object can create forms straight away.
struct Session {
    Session()
    {
        // The ledger and both rights are in place before the plugin is created, so nothing the
        // plugin does while starting can find an empty set or a right still missing.
        tallytest::SeedLedger(fixture.server.Set(QStringLiteral("demo")));
        fixture.GrantRight(2101);
        // voucher templates
        fixture.GrantRight(2102);
        // Reads the application object and the primary screen, both of which are null until a Qt
        // application exists. The session must therefore not be built before the application.
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
    }
    // The body runs before the members are destroyed, so the plugin is released while the fixture
    // with its shell and server is still there. The null check covers a plugin that was not
    // created.
    ~Session()
    {
        if (plugin)
            plugin->Release();
    }
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin = nullptr;
};

// Gives every picture the same session. It is built on the first call and not at program start,
// which lets main set the environment first. Many functions below call it and ignore the result,
// because they only need the server and the plugin to exist before they create a form.
Session& TheSession()
{
    static Session session;
    return session;
}

// Builds the balance popup by filling in the fields that its caller would otherwise set. itemWhere
// is a piece of SQL that narrows the balance to one combination and has to start with " AND ", as
// it continues a condition; an empty string leaves the balance of the whole account. itemDesc is
// only the text shown for that combination.
TFinShowBalanceForm* BalanceForm(const QString& itemWhere, const QString& itemDesc)
{
    TheSession();
    auto* form = TQXCustomForm::Create<TFinShowBalanceForm>();
    form->AcctID = tallytest::kLedgerAcct;
    form->PeriodID = 3;
    form->CurrCode = QStringLiteral("RMB");
    form->DocEntry = tallytest::kEditedDoc;
    form->ItemWhere = itemWhere;
    form->AcctDC = QStringLiteral("D");
    // The edited voucher credits 300 on the line's combination.
    form->Sums.credit = platform::Decimal::FromInteger(300);
    // The currency is RMB, so the foreign currency amount is the same 300 as the local one.
    form->Sums.creditFC = platform::Decimal::FromInteger(300);
    form->Sums.creditQty = platform::Decimal::FromInteger(2);
    form->lbAcctName->setText(QStringLiteral("库存现金"));
    form->lbItemDesc->setText(itemDesc);
    form->lbPeriod->setText(QStringLiteral("2026年第3期"));
    form->lbUnit->setText(QStringLiteral("件"));
    form->lbCurrName->setText(QStringLiteral("人民币"));
    return form;
}

// The popup over one line of a draft voucher: a bank line in USD with
// quantity entry, a required supplier, an optional department and a
// user-defined slot of class 12.
QWidget* CheckEnterForm()
{
    // The form is placed inside a plain frame and the frame is returned, so the picture shows the
    // popup as a child widget and not as a window of its own.
    TheSession();
    auto* frame = new QWidget;
    // The datasets live as long as the program (one picture).
    static platform::ClientDataSet entryData(QStringLiteral("cdsEntry"));
    static platform::ClientDataSet lineData(QStringLiteral("cdsItem"));
    static platform::ClientDataSet classData(QStringLiteral("cdsACheck"));
    platform::ClientDataSet* entry = &entryData;
    platform::ClientDataSet* lines = &lineData;
    platform::ClientDataSet* classes = &classData;
    // Each set is tied to its provider and opened through the application server. The voucher and
    // line sets use "WHERE 1=0", which returns their fields without a row, so the rows appended
    // below are the only ones. The class set gets no condition, because the form needs the real
    // check classes.
    for (auto [ds, provider] : {std::pair{entry, "QX_FINDocVoucher"}, std::pair{lines, "QX_FINDocVoucherIt"},
                                std::pair{classes, "QX_FINBaseACheckClass"}}) {
        ds->SetRemoteServer(QXDllExport::AppServer);
        ds->SetProviderName(QLatin1String(provider));
        ds->SetCommandText(ds == classes ? QString() : QStringLiteral("WHERE 1=0"));
        ds->Open();
    }
    // One voucher with status CG, the status that the seed data further down labels as a draft.
    entry->Append();
    entry->FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    entry->Post();
    lines->Append();
    // The amounts agree with each other: 4 pieces at 50 make 200 USD, and 200 at the rate 6.5
    // makes the debit of 1300. Change them together, or the popup shows a line that does not add
    // up. ACItemFormat decides which items the line asks for, and only the supplier is filled in.
    const std::pair<const char*, platform::Variant> values[] = {
        {"ItAcctID", platform::Variant(3)}, {"ItAcctCode", platform::Variant(QStringLiteral("100202"))},
        {"ACItemFormat", platform::Variant(QStringLiteral("[S:Y;D:N;DR1:N=12]"))},
        {"AcctQtyEnter", platform::Variant(true)}, {"AcctIsBank", platform::Variant(true)},
        {"ItCur", platform::Variant(QStringLiteral("USD"))}, {"ExchRate", platform::Variant(6.5)},
        {"DeciDigit", platform::Variant(2)}, {"FormatStr", platform::Variant(QStringLiteral("$,0.00;-$,0.00"))},
        {"ItDebit", platform::Variant(1300.0)}, {"ItDebitFC", platform::Variant(200.0)},
        {"ItTotalFC", platform::Variant(200.0)}, {"Qty", platform::Variant(4.0)}, {"Price", platform::Variant(50.0)},
        {"UMName", platform::Variant(QStringLiteral("件"))}, {"SupplierID", platform::Variant(7)},
        {"SuppCode", platform::Variant(QStringLiteral("S07"))}, {"SuppName", platform::Variant(QStringLiteral("华东电子"))},
        {"AcctDC", platform::Variant(QStringLiteral("D"))}};
    for (const auto& [field, value] : values)
        lines->FieldByName(QLatin1String(field)).SetValue(value);
    lines->Post();
    auto* form = TQXCustomForm::Create<TFinVCheckEnterForm>(frame);
    // The form works directly on these three sets through pointers, so they have to be assigned
    // before ArrangePanels, which lays the form out for the current line.
    form->EntryDataSet = entry;
    form->ItemDataSet = lines;
    form->CheckClassDataSet = classes;
    form->lbTitle->setText(QStringLiteral("记账凭证分录：100202 - 银行存款 - 美元户"));
    form->ArrangePanels();
    // The frame takes its size only now, after ArrangePanels may have changed the form's height.
    frame->resize(form->size());
    // Passing Qt::Widget clears the window flags, so that the form is embedded in the frame. Qt
    // hides a widget when its parent is set this way, which is why show() has to come after it.
    form->setParent(frame, Qt::Widget);
    form->move(0, 0);
    form->show();
    return frame;
}

// ---- cash-flow assignment: a voucher module without a form, its lines
// written straight into cdsItem, the working sets built from them.

TFinVoucherDM& CashFlowModule(bool withCash)
{
    // Returns one of two modules, with or without cash lines. Each is filled on its first request
    // and kept in a static slot, so a second request gets the same lines and not a doubled set.
    Session& session = TheSession();
    static bool seeded = false;
    if (!seeded) {
        auto& set = session.fixture.server.Set(QStringLiteral("demo"));
        // Level 15 is removed first because the next statement inserts it again with its own name;
        // without the delete there could be two rows for that level.
        set.Execute(QStringLiteral("DELETE FROM T0102053 WHERE DacvLevel IN (14, 15)"));
        set.Execute(QStringLiteral(
            "INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevels, DacvLevelCode, PDacvLevelCode) "
            "VALUES (20, 0, '01', '经营活动', 2, '0.01.', '0.'), (15, 0, '09', '补充资料', 2, '0.09.', '0.')"));
        // Items 30001 and 30002 hang on level 20 (operating activities), 30009 and 30010 on level
        // 15 (supplementary data). The two flow forms refer to these IDs, codes and names
        // literally, so a change here has to be repeated there.
        set.Execute(QStringLiteral(
            "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) VALUES "
            "(30001, 0, '0101', '销售商品、提供劳务收到的现金', 20, 'D'), (30002, 0, '0102', '收到的税费返还', 20, 'D'), "
            "(30009, 0, '0901', '净利润', 15, 'D'), (30010, 0, '0902', '资产减值准备', 15, 'D')"));
        seeded = true;
    }
    static TFinVoucherDM* module[2] = {nullptr, nullptr};
    // A reference to the slot, not a copy of the pointer, so that the assignment below also stores
    // the new module for the next call.
    TFinVoucherDM*& dm = module[withCash ? 1 : 0];
    if (dm)
        return *dm;
    dm = new TFinVoucherDM(nullptr);
    // The sets are reopened with a condition that matches nothing. They then have their fields but
    // no rows, and the lines can be appended without a stored voucher.
    for (platform::ClientDataSet* ds : {&dm->cdsItem, &dm->cdsFlow, &dm->cdsFlowItem}) {
        ds->Close();
        ds->SetCommandText(QStringLiteral("WHERE 1=0"));
        ds->Open();
    }
    struct LineSpec {
        int acct;
        const char* code;
        const char* name;
        bool cash;
        const char* cur;
        double rate;
        double debit;
        double credit;
    };
    // Both vouchers balance. With cash, the debits 1300 + 500 equal the credits 1000 + 800, and
    // the first two lines are the cash accounts. Without cash, 500 stands against 500. The
    // position in the list becomes the line number, which the flow rows below refer to, so the
    // order matters.
    const std::vector<LineSpec> lines =
        withCash ? std::vector<LineSpec>{{4, "100102", "库存现金 - 美元", true, "USD", 6.5, 1300, 0},
                                         {2, "100201", "银行存款 - 工行", true, "RMB", 1, 500, 0},
                                         {7, "6001", "主营业务收入", false, "RMB", 1, 0, 1000},
                                         {6, "2221", "应交税费 - 应交增值税", false, "RMB", 1, 0, 800}}
                 : std::vector<LineSpec>{{7, "6602", "管理费用 - 办公费", false, "RMB", 1, 500, 0},
                                         {6, "2202", "应付账款", false, "RMB", 1, 0, 500}};
    int n = 0;
    for (const LineSpec& l : lines) {
        ++n;
        dm->cdsItem.Append();
        // Local amounts are given and the foreign ones derived: 1300 at the rate 6.5 gives 200
        // USD, while at the rate 1 both are equal. A zero in the list means that the side is
        // unused and is stored as null, so the line has either a debit or a credit. The rate also
        // picks the format, with a dollar sign for anything other than 1.
        const std::pair<const char*, platform::Variant> values[] = {
            {"DocIt", platform::Variant(n)}, {"ItNum", platform::Variant(n)}, {"ItAcctID", platform::Variant(l.acct)},
            {"ItAcctCode", platform::Variant(QString::fromUtf8(l.code))}, {"ItAcctName", platform::Variant(QString::fromUtf8(l.name))},
            {"AcctDC", platform::Variant(QStringLiteral("D"))}, {"AcctIsCashFlow", platform::Variant(l.cash)},
            {"ItCur", platform::Variant(QString::fromUtf8(l.cur))}, {"ExchRate", platform::Variant(l.rate)},
            {"DeciDigit", platform::Variant(2)},
            {"FormatStr", platform::Variant(l.rate != 1 ? QStringLiteral("$,0.00;-$,0.00") : QStringLiteral(",0.00"))},
            {"ItDebit", l.debit ? platform::Variant(l.debit) : platform::Variant::Null()},
            {"ItCredit", l.credit ? platform::Variant(l.credit) : platform::Variant::Null()},
            {"ItDebitFC", l.debit ? platform::Variant(l.debit / l.rate) : platform::Variant::Null()},
            {"ItCreditFC", l.credit ? platform::Variant(l.credit / l.rate) : platform::Variant::Null()}};
        for (const auto& [field, value] : values)
            dm->cdsItem.FieldByName(QLatin1String(field)).SetValue(value);
        dm->cdsItem.Post();
    }
    // Has to follow the loop, since it derives the flow sets from the posted lines. The forms
    // below take their data from those sets.
    dm->BuildCashFlowSummary();
    return *dm;
}

// One assignment row of the dialog's rows as the grid leaves it.
void AddFlowRow(platform::ClientDataSet& rows, std::initializer_list<std::pair<const char*, platform::Variant>> values)
{
    // Append, fill and post as one step. Fields that the caller leaves out are not touched, and
    // the field names have to exist in the set.
    rows.Append();
    for (const auto& [field, value] : values)
        rows.FieldByName(QLatin1String(field)).SetValue(value);
    rows.Post();
}

// Shows the assignment dialog with the USD cash line fully assigned. The form gets its data from
// the module instead of loading a voucher, and the two rows are then added by hand.
QWidget* FlowForm()
{
    TFinVoucherDM& dm = CashFlowModule(true);
    auto* form = TQXCustomForm::Create<TFinVoucherFlowMForm>();
    form->ReadOnly = false;
    // Both of the form's account sets start from the same module data; the module has no separate
    // source for cdsFlowToValue here.
    form->cdsFlowToAcct->SetData(dm.cdsFlowToAcct.Data());
    form->cdsFlowToValue->SetData(dm.cdsFlowToAcct.Data());
    form->cdsFlow->SetData(dm.cdsFlow.Data());
    form->cdsFlowItem->SetData(dm.cdsFlowItem.Data());
    // The rows of the USD account, which the dialog shows first.
    form->cdsFlow->Locate(QStringLiteral("AcctID"), platform::Variant(4));
    using platform::Variant;
    // Two rows of 100 USD each, stored as 650 in local currency. Together they cover the 200 USD,
    // or 1300, of the first voucher line. The numbers 3 and 4 are the lines of the opposite
    // accounts 7 and 6 in CashFlowModule. Only the first row also carries a supplementary item,
    // 30009; the second has 0 for none.
    for (const auto& [row, collate, acct, code, name, dacv, dacvCode, dacvName, total] :
         {std::tuple{1, 3, 7, "6001", "主营业务收入", 30001, "0101", "销售商品、提供劳务收到的现金", 100.0},
          std::tuple{2, 4, 6, "2221", "应交税费 - 应交增值税", 30002, "0102", "收到的税费返还", 100.0}}) {
        // DocIt, AcctID and CurrCode are read from the current record of cdsFlow, so the rows
        // belong to whichever account the Locate above has found. Moving the cursor in between
        // would attach them to another account.
        AddFlowRow(*form->cdsFlowItem,
                   {{"DocEntry", Variant(1)}, {"DocIt", form->cdsFlow->FieldByName(QStringLiteral("DocIt")).Value()},
                    {"AcctID", form->cdsFlow->FieldByName(QStringLiteral("AcctID")).Value()},
                    {"CurrCode", form->cdsFlow->FieldByName(QStringLiteral("CurrCode")).Value()}, {"RowID", Variant(row)},
                    {"ItNum", Variant(row)}, {"CollateDocIt", Variant(collate)}, {"CollateAcctID", Variant(acct)},
                    {"AcctCode", Variant(QString::fromUtf8(code))}, {"AcctName", Variant(QString::fromUtf8(name))},
                    {"DacvID", Variant(dacv)}, {"DacvCode", Variant(QString::fromUtf8(dacvCode))},
                    {"DacvName", Variant(QString::fromUtf8(dacvName))}, {"ExcursusDacvID", Variant(row == 1 ? 30009 : 0)},
                    {"ItTotalFC", Variant(total)}, {"ItTotal", Variant(total * 6.5)}, {"DeciDigit", Variant(2)},
                    {"FormatStr", Variant(QStringLiteral("$,0.00;-$,0.00"))}, {"ExchRate", Variant(6.5)}});
    }
    return form;
}

// Shows the dialog for a voucher without cash lines, where a line is assigned to a supplementary
// item directly. It uses the second module, whose first line is a debit of 500 on account 7.
QWidget* RowFlowForm()
{
    TFinVoucherDM& dm = CashFlowModule(false);
    auto* form = TQXCustomForm::Create<TFinVoucherRowFlowMForm>();
    form->ReadOnly = false;
    form->cdsFlowToAcct->SetData(dm.cdsFlowToAcct.Data());
    form->cdsFlowItem->SetData(dm.cdsFlowItem.Data());
    form->cdsFlowToAcct->Locate(QStringLiteral("DocIt"), platform::Variant(1));
    using platform::Variant;
    // Assigns 300 of the line's 500. There is no main item (DacvID 0), only the supplementary one,
    // 30009. Line and opposite line are both 1, because the row refers to its own voucher line.
    AddFlowRow(*form->cdsFlowItem,
               {{"DocEntry", Variant(1)}, {"DocIt", Variant(1)}, {"AcctID", Variant(7)}, {"CurrCode", Variant(QStringLiteral("RMB"))},
                {"RowID", Variant(1)}, {"ItNum", Variant(1)}, {"CollateDocIt", Variant(1)}, {"CollateAcctID", Variant(7)},
                {"DacvID", Variant(0)}, {"ExcursusDacvID", Variant(30009)}, {"EDacvCode", Variant(QStringLiteral("0901"))},
                {"EDacvName", Variant(QStringLiteral("净利润"))}, {"ItTotalFC", Variant(300.0)}, {"ItTotal", Variant(300.0)},
                {"DeciDigit", Variant(2)}, {"ExchRate", Variant(1.0)}});
    // The row was written past the dialog's own editing, so the totals of the selected line are
    // set here to the same 300. Row and line have to be kept equal by hand if the amount changes.
    form->cdsFlowToAcct->Edit();
    form->cdsFlowToAcct->FieldByName(QStringLiteral("ItTotal")).SetValue(Variant(300.0));
    form->cdsFlowToAcct->FieldByName(QStringLiteral("ItTotalFC")).SetValue(Variant(300.0));
    form->cdsFlowToAcct->Post();
    return form;
}

// ---- voucher and template finders: the ledger's vouchers given words,
// dates and texts, a few templates in two categories.

void SeedFinderData()
{
    // The statements may run only once: the inserts use fixed keys, and both finders call this
    // function.
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    auto& set = TheSession().fixture.server.Set(QStringLiteral("demo"));
    // The order of the statements counts. The first one rewrites every voucher present at that
    // time, with a debit of 100 * DocEntry - 10000, so voucher 105 gets 500; the second then
    // replaces that with -50 and adds an invoice reference. The templates 301 to 303 point to
    // their categories by level code: 001001 lies below 001, and 002 stands beside it.
    for (const char* sql : {
             "UPDATE T0210100 SET NumDesc = '记', DocSNum = '记-' + DocNum, DocDate = '2026-03-05', "
             "JrnlMemo = '凭证 ' + DocNum, DocDebit = 100 * DocEntry - 10000, Maker = '张三', Handler = '李四', "
             "StatusDesc = CASE DocStatus WHEN 'AC' THEN '已审核' WHEN 'CA' THEN '已作废' ELSE '草稿' END",
             "UPDATE T0210100 SET DocDebit = -50, RefInfo1 = NULL, ObjName = '发票', BaseRef = 'FP-0009' WHERE DocEntry = 105",
             "UPDATE T0210100 SET ApproveTag = 1, CheckTag = 1 WHERE DocStatus = 'AC'",
             "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) VALUES "
             "('R1', 21, '01', '费用', '费用', '001', NULL, 1, 0), "
             "('R2', 21, '0101', '差旅', '费用/差旅', '001001', '001', 2, 1), "
             "('R3', 21, '02', '收入', '收入', '002', NULL, 1, 1)",
             "INSERT INTO T0210200 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocDate, TempletDesc, DocType, DocCredit, "
             "VTempletCode, VTempletFullName, VLevelCode, DocStatus, StatusDesc, Maker, MakeDate) VALUES "
             "(301, 1, '记', '0001', '记-0001', '2026-01-04', '差旅费报销', '02', 1200, '0101', '费用/差旅', '001001', "
             "'AC', '已审核', '张三', '2026-01-04'), "
             "(302, 1, '记', '0002', '记-0002', '2026-02-01', '费用分摊', '01', 40, '01', '费用', '001', 'AC', '已审核', "
             "'张三', '2026-02-01'), "
             "(303, 1, '记', '0003', '记-0003', '2026-03-01', '收入确认', '02', 8800, '02', '收入', '002', 'CG', '草稿', "
             "'李四', '2026-03-01')",
         })
        set.Execute(QString::fromUtf8(sql));
}

QWidget* VoucherFinder()
{
    // The data has to be there before LoadData, which fills the list that the picture shows.
    SeedFinderData();
    auto* form = TQXCustomForm::Create<TFinVoucherFindForm>();
    form->LoadData(true);
    return form;
}

// The same finder with its list of check choices open. The panel is moved into the form so that it
// is painted together with it, which a separate popup window would not be.
QWidget* VoucherFinderChoices()
{
    auto* form = static_cast<TFinVoucherFindForm*>(VoucherFinder());
    // Setting the parent hides the panel, so it is shown again below, after it has its size and
    // place.
    form->plCheck->setParent(form, Qt::Widget);
    form->plCheck->adjustSize();
    // The point (0, height) of the edit box is its lower left corner. Mapped to the form's
    // coordinates, it places the panel directly under the box, however deep the box is nested.
    form->plCheck->move(form->edCheck->mapTo(form, QPoint(0, form->edCheck->height())));
    // A child widget does not paint its own background by default, and the controls underneath
    // would show through the panel. raise() then puts it above its siblings.
    form->plCheck->setAutoFillBackground(true);
    form->plCheck->show();
    form->plCheck->raise();
    return form;
}

QWidget* TemplateFinder()
{
    SeedFinderData();
    auto* form = TQXCustomForm::Create<TFinVTempletFindForm>();
    form->LoadData(true);
    return form;
}

} // namespace

// ---- the voucher entry form over a new voucher of the demo set: a small
// chart of accounts (cash, bank, a USD bank account with quantity entry,
// payables with a required supplier) and its lines written into the
// module's lines, counted as lines, the blank rows padded after them.
using LineSpec = vouchertest::FormLine;

// Adds three accounts with fixed IDs, once per run. The sample lines, the template lines and the
// import sheet use these IDs and codes. Account 903 has the format [S:Y], so a line on it asks for
// a supplier.
void SeedVoucherAccounts()
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    auto& set = TheSession().fixture.server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, IsBank, IsCashFlow, QtyEnter, "
        "ACItemFormat) VALUES (901, '1001', '库存现金', '库存现金', 'D', 'RMB', 1, 0, 1, 0, NULL), "
        "(902, '1002', '银行存款', '银行存款', 'D', 'RMB', 1, 1, 1, 0, NULL), "
        "(903, '2202', '应付账款', '应付账款', 'C', 'RMB', 1, 0, 0, 0, '[S:Y]')"));
}

// Common path for all voucher pictures: prepare the module, start the voucher, set the header
// fields, write the lines, then show. The size is set at the start, so that the arrangement made
// while showing already works with the final width. The header uses the same list of field and
// value pairs as a line, and may be left empty.
TFinVoucherMForm* VoucherForm(int width, int height, const std::vector<LineSpec>& lines, LineSpec header = {})
{
    TheSession();
    SeedVoucherAccounts();
    auto* form = TQXCustomForm::Create<TFinVoucherMForm>();
    form->resize(width, height);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    TFinVoucherDM& dm = form->VoucherDM();
    platform::ClientDataSet& e = dm.cdsEntry;
    // Without header values the record stays in the state that the module left it in. With them,
    // Edit is called only from the browse state, because a new record may already be open for
    // editing.
    if (header.size() > 0) {
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& [field, value] : header)
            e.FieldByName(QLatin1String(field)).SetValue(value);
        e.Post();
    }
    // The lines go in before ShowModule, so the form sees the finished voucher when it first
    // displays it. ArrangeAuxPanel comes last because it depends on the lines and on the form's
    // final layout.
    vouchertest::PutFormLines(dm, lines);
    form->ShowModule(canShow);
    form->ArrangeAuxPanel();
    return form;
}

// Literals with Chinese text have to be read as UTF-8. The field names elsewhere are plain ASCII,
// which is why QLatin1String is enough for them.
platform::Variant V(const char* text)
{
    return platform::Variant(QString::fromUtf8(text));
}

// Lines shared by several pictures. They balance: the debits 1250 - 50 + 100 equal the credit of
// 1300. The third line shows a negative amount, and the fourth has an item format that requires a
// supplier but no supplier filled in.
const std::vector<LineSpec>& SampleLines()
{
    static const std::vector<LineSpec> lines = {
        {{"ItExplanation", V("报销差旅费")}, {"ItAcctID", platform::Variant(901)}, {"ItAcctCode", V("1001")},
         {"ItAcctName", V("库存现金")}, {"ItDesc", V("1001 库存现金")}, {"ItCur", V("RMB")},
         {"ItDebit", platform::Variant(1250.0)}},
        {{"ItExplanation", V("报销差旅费")}, {"ItAcctID", platform::Variant(902)}, {"ItAcctCode", V("1002")},
         {"ItAcctName", V("银行存款")}, {"ItDesc", V("1002 银行存款")}, {"ItCur", V("RMB")},
         {"AcctIsBank", platform::Variant(true)}, {"ItCredit", platform::Variant(1300.0)}},
        {{"ItExplanation", V("冲回多付款")}, {"ItAcctID", platform::Variant(903)}, {"ItAcctCode", V("2202")},
         {"ItAcctName", V("应付账款")}, {"ItDesc", V("2202 应付账款 - 华东电子")}, {"ItCur", V("RMB")},
         {"ItDebit", platform::Variant(-50.0)}},
        {{"ItExplanation", V("报销差旅费")}, {"ItAcctID", platform::Variant(903)}, {"ItAcctCode", V("2202")},
         {"ItAcctName", V("应付账款")}, {"ItDesc", V("2202 应付账款")}, {"ItCur", V("RMB")},
         {"ItDebit", platform::Variant(100.0)}, {"ACItemFormat", V("[S:Y]")}},
    };
    return lines;
}

QWidget* VoucherEmpty()
{
    return VoucherForm(1185, 720, {});
}

QWidget* VoucherLines()
{
    return VoucherForm(1185, 720, SampleLines());
}

QWidget* VoucherPosted()
{
    // A balanced payment of 800 whose supplier is filled in. The second list is the header: the
    // due, cashier and approval fields are what sets this picture apart from an ordinary new
    // voucher.
    return VoucherForm(1185, 720,
                       {{{"ItExplanation", V("支付货款")}, {"ItAcctID", platform::Variant(903)}, {"ItAcctCode", V("2202")},
                         {"ItAcctName", V("应付账款")}, {"ItDesc", V("2202 应付账款 - 华东电子")}, {"ItCur", V("RMB")},
                         {"ItDebit", platform::Variant(800.0)}, {"ACItemFormat", V("[S:Y]")},
                         {"SupplierID", platform::Variant(7)}, {"SuppCode", V("S07")}, {"SuppName", V("华东电子")}},
                        {{"ItExplanation", V("支付货款")}, {"ItAcctID", platform::Variant(902)}, {"ItAcctCode", V("1002")},
                         {"ItAcctName", V("银行存款")}, {"ItCur", V("RMB")}, {"ItCredit", platform::Variant(800.0)}}},
                       {{"DueTag", platform::Variant(true)}, {"CashierID", platform::Variant(1)},
                        {"ApproveTag", platform::Variant(true)}});
}

QWidget* VoucherForeign()
{
    // A single line is enough to show the currency and quantity columns: 4 pieces at 50 make 200
    // USD, which at 6.5 is a debit of 1300. The voucher is not balanced, since there is no credit
    // line.
    return VoucherForm(1185, 720,
                       {{{"ItExplanation", V("收到美元货款")}, {"ItAcctID", platform::Variant(4)}, {"ItAcctCode", V("100202")},
                         {"ItAcctName", V("银行存款 - 美元户")}, {"ItDesc", V("100202 银行存款 - 美元户")},
                         {"ItCur", V("USD")}, {"ExchRate", platform::Variant(6.5)}, {"DeciDigit", platform::Variant(2)},
                         {"FormatStr", V("$,0.00;-$,0.00")}, {"AcctQtyEnter", platform::Variant(true)},
                         {"AcctIsBank", platform::Variant(true)}, {"Qty", platform::Variant(4.0)},
                         {"Price", platform::Variant(50.0)}, {"UMName", V("件")},
                         {"ItTotalFC", platform::Variant(200.0)}, {"ItDebit", platform::Variant(1300.0)},
                         {"ACItemFormat", V("[S:Y;D:N;DR1:N=12]")}}});
}

QWidget* VoucherNarrow()
{
    // The same lines as in VoucherLines, so the two pictures differ only in the size of the form.
    return VoucherForm(1024, 640, SampleLines());
}

QWidget* VoucherWide()
{
    // The edit area centred (the rest of the pictures are made before).
    QXFrame::CAcctEnterOption[26] = u'1';
    // The option above is shared by the whole process and has to be set before the form is built,
    // since the form is laid out while VoucherForm runs.
    return VoucherForm(1600, 800, SampleLines());
}

QWidget* OptionsDialog()
{
    TheSession();
    return TQXCustomForm::Create<TFinSetAcctShowTypeForm>();
}

// ---- GL journal: vouchers of March 2026 in every state, three
// lines in the first, all posting states listed.
QWidget* JournalForm()
{
    Session& session = TheSession();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        auto& set = session.fixture.server.Set(QStringLiteral("demo"));
        // The journal needs a right of its own beyond the two granted by the session, and it has
        // to be granted before PrepareModule is called.
        session.fixture.GrantRight(2171);
        // Four vouchers with different flags: 201 has none, 202 has all of them, 203 is only
        // approved, 204 is approved and checked. Each one balances, for example 1200 against 1000
        // + 200 in 201, and 2000 USD at 6.5 against 13000 in 203. All lines share the account ID
        // 501, so the account shown comes from the code and description stored in the line.
        for (const char* sql : {
                 "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, PeriodID, DocDate, DocStatus, "
                 "StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, CashierID, CashierName, Maker, Ratifier, Checker, "
                 "PurseBearer, AccesCount) VALUES "
                 "(201, 2101, 1, '记', '0001', '记-0001', 3, '2026-03-02', 'CG', '草稿', 0, 0, 0, NULL, NULL, NULL, "
                 "'张三', NULL, NULL, NULL, 1), "
                 "(202, 2101, 1, '记', '0002', '记-0002', 3, '2026-03-05', 'CL', '已登帐', 1, 1, 1, 'Y', '41', '王出纳', "
                 "'系统', '李四', '赵六', '李四', 0), "
                 "(203, 2101, 1, '记', '0003', '记-0003', 3, '2026-03-09', 'AC', '已审核', 1, 0, 0, NULL, NULL, NULL, "
                 "'张三', '李四', NULL, NULL, 0), "
                 "(204, 2101, 1, '记', '0004', '记-0004', 3, '2026-03-18', 'AC', '已审核', 1, 1, 0, NULL, NULL, NULL, "
                 "'张三', '李四', '赵六', NULL, 2)",
                 "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItDesc, ItExplanation, ItDebit, "
                 "ItCredit, ItCur, ExchRate, FormatStr, ItTotalFC, AcctIsCash, AcctIsBank) VALUES "
                 "(201, 1, 1, 501, '6602', '6602 管理费用 - 差旅费', '报销差旅费', 1200, NULL, 'RMB', 1, ',0.00', 1200, 0, 0), "
                 "(201, 2, 2, 501, '1221', '1221 其他应收款 - 张三', '冲借款', NULL, 1000, 'RMB', 1, ',0.00', 1000, 0, 0), "
                 "(201, 3, 3, 501, '1001', '1001 库存现金', '付现', NULL, 200, 'RMB', 1, ',0.00', 200, 1, 0), "
                 "(202, 1, 1, 501, '5401', '5401 主营业务成本', '结转销售成本', 8600, NULL, 'RMB', 1, ',0.00', 8600, 0, 0), "
                 "(202, 2, 2, 501, '1405', '1405 库存商品', '结转销售成本', NULL, 8600, 'RMB', 1, ',0.00', 8600, 0, 0), "
                 "(203, 1, 1, 501, '100202', '100202 银行存款 - 美元户', '收到美元货款', 13000, NULL, 'USD', 6.5, "
                 "'$,0.00', 2000, 0, 1), "
                 "(203, 2, 2, 501, '1122', '1122 应收账款 - 华东电子', '收到美元货款', NULL, 13000, 'RMB', 1, ',0.00', "
                 "13000, 0, 0), "
                 "(204, 1, 1, 501, '6601', '6601 销售费用 - 广告费', '支付广告费', 3500, NULL, 'RMB', 1, ',0.00', 3500, 0, 0), "
                 "(204, 2, 2, 501, '1002', '1002 银行存款', '支付广告费', NULL, 3500, 'RMB', 1, ',0.00', 3500, 0, 1)",
             })
            set.Execute(QString::fromUtf8(sql));
    }
    auto* form = TQXCustomForm::Create<TFinVoucherBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    // Dates and posting state are set before LoadData, because they are the filter it loads with.
    // The range covers all of March, in which the four seeded vouchers lie. ShowStatusFilterText
    // brings the displayed filter text in line with the radio button.
    form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    form->rbStatus[TFinVoucherBForm::fgPost][2]->setChecked(true);
    form->ShowStatusFilterText();
    form->LoadData(true);
    // Puts the cursor on the first voucher after loading, so the picture does not depend on where
    // the load has left it.
    form->cdsData->SetRecNo(1);
    form->resize(1280, 520);
    return form;
}

// ---- voucher templates: a percentage template with two ratio lines, and
// a recurring one with its recurrence panel.
QWidget* TempletForm(bool recurring)
{
    // Builds either kind of template along the same path as VoucherForm. The flag changes the
    // texts, the amounts and the steps after showing.
    TheSession();
    SeedVoucherAccounts();
    auto* form = TQXCustomForm::Create<TFinVTempletMForm>();
    form->resize(1185, 720);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    TFinVTempletDM& dm = form->TempletDM();
    platform::ClientDataSet& e = dm.cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("VTempletFullName")).SetAsString(QStringLiteral("月末结转"));
    e.FieldByName(QStringLiteral("TempletDesc")).SetAsString(recurring ? QStringLiteral("每月房租") : QStringLiteral("工资分摊"));
    e.Post();
    // In the percentage template the 100 on each side is a ratio, in the recurring one the 8000 is
    // an amount. Both lines have the same group index, 1, so debit and credit belong together.
    vouchertest::PutFormLines(
        dm, {{{"ItExplanation", V(recurring ? "支付房租" : "分摊工资")}, {"ItAcctID", platform::Variant(903)},
              {"ItAcctCode", V("2202")}, {"ItAcctName", V("应付账款")}, {"ItDesc", V("2202 应付账款")}, {"ItCur", V("RMB")},
              {"ItDebit", platform::Variant(recurring ? 8000.0 : 100.0)}, {"ItGroupIndex", platform::Variant(1)}},
             {{"ItExplanation", V(recurring ? "支付房租" : "分摊工资")}, {"ItAcctID", platform::Variant(902)},
              {"ItAcctCode", V("1002")}, {"ItAcctName", V("银行存款")}, {"ItDesc", V("1002 银行存款")}, {"ItCur", V("RMB")},
              {"AcctIsBank", platform::Variant(true)}, {"ItCredit", platform::Variant(recurring ? 8000.0 : 100.0)},
              {"ItGroupIndex", platform::Variant(1)}}});
    form->ShowModule(canShow);
    // The type is chosen after ShowModule, on the visible form. Its change handler is called
    // explicitly, so the form switches to the panels of the new type, as it would after a choice
    // by the user.
    form->edDocType->SetEditValue(V(recurring ? "02" : "01"));
    form->DocTypeChanged();
    if (recurring) {
        // The frequency comes before its value: FrequencyChanged sets the form up for monthly
        // repetition, and only then does the 5 have its meaning.
        form->edFrequency->SetEditValue(V("M"));
        form->FrequencyChanged();
        form->edFrequencyValue->SetEditValue(platform::Variant(5));
        form->FrequencyValueChanged();
    }
    // Last step, because the line panel has to reflect the lines and the type set above.
    form->RefreshLinePanel();
    return form;
}

// ---- voucher template form (line grid and detail panel)
// The recurring template with its second line in USD with quantities, a
// supplier, a department and a user-defined item: its detail panel shows.
QWidget* TempletLinePanel()
{
    auto* form = static_cast<TFinVTempletMForm*>(TempletForm(true));
    TFinVTempletDM& dm = form->TempletDM();
    platform::ClientDataSet& lines = dm.cdsItem;
    // The flag is remembered and put back after Post, so the module goes on with the setting that
    // it had before this change.
    const bool guard = dm.LineEventGuard;
    dm.LineEventGuard = false;
    lines.SetRecNo(2);
    lines.Edit();
    // Turns the bank line into a USD line: 4 pieces at 200 make 800 USD. Fields not named here,
    // such as the explanation and the group index, are not written and come from TempletForm.
    const std::pair<const char*, platform::Variant> values[] = {
        {"ItAcctID", platform::Variant(4)}, {"ItAcctCode", V("100202")}, {"ItAcctName", V("银行存款 - 美元户")},
        {"ItDesc", V("100202 银行存款 - 美元户")}, {"ItCur", V("USD")}, {"ExchRate", platform::Variant(6.5)},
        {"DeciDigit", platform::Variant(2)}, {"FormatStr", V("$,0.00;-$,0.00")},
        {"AcctQtyEnter", platform::Variant(true)}, {"Qty", platform::Variant(4.0)}, {"Price", platform::Variant(200.0)},
        {"UMName", V("件")}, {"ItTotalFC", platform::Variant(800.0)}, {"ACItemFormat", V("[S:Y;D:N;DR1:N=12]")}};
    for (const auto& [field, value] : values)
        lines.FieldByName(QLatin1String(field)).SetValue(value);
    lines.Post();
    dm.LineEventGuard = guard;
    // TempletForm has refreshed the panel for the old line, so it has to be refreshed again to
    // show the new currency, quantity and items.
    form->RefreshLinePanel();
    return form;
}

// ---- both entry forms after their splitters were dragged (shown first,
// so that the show's arrangement does not replace the drag), and the
// template form narrow.
template <class Form>
QWidget* Dragged(Form* form, int left, int right)
{
    form->show();
    // Lets the pending show and resize events run now. If they ran after the drag, the arrangement
    // would overwrite the dragged positions.
    QCoreApplication::processEvents();
    form->SplitterDragged(form->spLeft, left);
    form->SplitterDragged(form->spRight, right);
    return form;
}

QWidget* VoucherDragged()
{
    return Dragged(VoucherForm(1600, 800, SampleLines()), 120, 150);
}

QWidget* TempletDragged()
{
    return Dragged(static_cast<TFinVTempletMForm*>(TempletForm(true)), 60, 90);
}

QWidget* TempletNarrow()
{
    // Unlike VoucherNarrow, the form is filled and shown at 1185 first and made narrower
    // afterwards, so this picture also covers the reaction to a later resize.
    QWidget* form = TempletForm(false);
    form->resize(1024, 640);
    return form;
}

// ---- journal commands: the renumbering dialog on the current period.
QWidget* RenumberDialog()
{
    TheSession();
    return TQXCustomForm::Create<TFinReVoucherNumForm>();
}

// ---- import and export: the import dialog with the lines of a sheet (the
// third line's account unknown), the export and settings dialogs.
QWidget* ImportDialog()
{
    TheSession();
    SeedVoucherAccounts();
    // Static, so that the folder and the sheet in it still exist after the function has returned
    // and the dialog is drawn.
    static QTemporaryDir folder;
    using vouchertest::SheetCell;
    auto t = [](const char* text) { return SheetCell(QString::fromUtf8(text)); };
    const SheetCell e;
    const QString path = folder.filePath(QStringLiteral("vouchers.xlsx"));
    // A header row and two vouchers with two lines each, 1200 and 500 on both sides. The cells
    // have to follow the column order of the header; the empty cell e stands for the side that is
    // not used. Account 1221 is not among the accounts of SeedVoucherAccounts, the other three
    // are.
    vouchertest::WriteXlsx(path, {{t("记账日期"), t("凭证字"), t("凭证号"), t("行号"), t("摘要"), t("科目代码"), t("科目名称"),
                                   t("借方"), t("贷方")},
                                  {QDate(2026, 3, 10), t("记"), t("0101"), 1.0, t("支付货款"), t("2202"), t("应付账款"),
                                   1200.0, e},
                                  {QDate(2026, 3, 10), t("记"), t("0101"), 2.0, t("支付货款"), t("1002"), t("银行存款"), e,
                                   1200.0},
                                  {QDate(2026, 3, 12), t("记"), t("0102"), 1.0, t("备用金"), t("1221"), t("其他应收款"),
                                   500.0, e},
                                  {QDate(2026, 3, 12), t("记"), t("0102"), 2.0, t("备用金"), t("1001"), t("库存现金"), e,
                                   500.0}});
    auto* dialog = TQXCustomForm::Create<TDefVoucherImportForm>();
    dialog->resize(930, 420);
    dialog->show();   // FormShow: the options, an empty list
    dialog->edFileName->setText(path);
    // Answers each message box with 1, so that a question raised while reading does not wait for a
    // user. It has to exist before ReadSheet is called and lives until the function returns.
    struct Quiet : tallytest::MessageDialogScript {
        int Answered(const QString&, const QString&) override { return 1; }
    } quiet;
    // Comes after show(), which starts with an empty list; rows read earlier would be lost.
    dialog->ReadSheet(path);
    return dialog;
}

QWidget* ExportDialog()
{
    TheSession();
    return TQXCustomForm::Create<TFinVoucherExportForm>();
}

QWidget* InOutDialog()
{
    TheSession();
    return TQXCustomForm::Create<TFinVoucherInOutForm>();
}

int main(int argc, char** argv)
{
    // Held by main, so the settings folder exists as long as the pictures are being made and is
    // removed when main ends.
    QTemporaryDir config;
    // Set before Run and before any session exists, so that the first reading of the settings
    // already goes to the private folder.
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    // Each entry pairs a picture name with a function that builds the widget. Nothing is built
    // while the list is set up; the session and its seed data come into being when the first
    // picture is asked for. Pictures share one database and their static data, so a new entry
    // should not rely on an untouched ledger.
    return platform::ui::render::Run(
        argc, argv,
        {{QStringLiteral("FinShowBalanceForm"), [] { return static_cast<QWidget*>(BalanceForm(QString(), QString())); }},
         {QStringLiteral("FinVCheckEnterForm"), [] { return CheckEnterForm(); }},
         {QStringLiteral("FinVoucherFlowMForm"), [] { return FlowForm(); }},
         {QStringLiteral("FinVoucherRowFlowMForm"), [] { return RowFlowForm(); }},
         {QStringLiteral("FinVoucherMForm_empty"), [] { return VoucherEmpty(); }},
         {QStringLiteral("FinVoucherMForm_lines"), [] { return VoucherLines(); }},
         {QStringLiteral("FinVoucherMForm_posted"), [] { return VoucherPosted(); }},
         {QStringLiteral("FinVoucherMForm_foreign"), [] { return VoucherForeign(); }},
         {QStringLiteral("FinVoucherMForm_narrow"), [] { return VoucherNarrow(); }},
         {QStringLiteral("FinVoucherMForm_wide"), [] { return VoucherWide(); }},
         // ---- voucher templates
         {QStringLiteral("FinVTempletMForm_percent"), [] { return TempletForm(false); }},
         {QStringLiteral("FinVTempletMForm_recurring"), [] { return TempletForm(true); }},
         {QStringLiteral("FinSetAcctShowTypeForm"), [] { return OptionsDialog(); }},
         {QStringLiteral("FinShowBalanceForm_items"), [] {
              // The condition and the label have to describe the same supplier, since the form
              // gets them separately and the label is plain text.
              return static_cast<QWidget*>(
                  BalanceForm(QStringLiteral(" AND (SupplierID = 7)"), QStringLiteral("供应商：华东电子")));
          }},
         // ---- voucher and template finders
         {QStringLiteral("FinVoucherFindForm"), [] { return VoucherFinder(); }},
         {QStringLiteral("FinVoucherFindForm_choices"), [] { return VoucherFinderChoices(); }},
         {QStringLiteral("FinVTempletFindForm"), [] { return TemplateFinder(); }},
         // ---- GL journal
         {QStringLiteral("FinVoucherBForm"), [] { return JournalForm(); }},
         // ---- voucher template form (line grid and detail panel)
         {QStringLiteral("FinVTempletMForm_panel"), [] { return TempletLinePanel(); }},
         // ---- journal commands
         {QStringLiteral("FinReVoucherNumForm"), [] { return RenumberDialog(); }},
         // ---- import and export
         {QStringLiteral("DefVoucherImportForm"), [] { return ImportDialog(); }},
         {QStringLiteral("FinVoucherExportForm"), [] { return ExportDialog(); }},
         {QStringLiteral("FinVoucherInOutForm"), [] { return InOutDialog(); }},
         // ---- the entry forms' frame after splitter drags, the template narrow
         {QStringLiteral("FinVoucherMForm_dragged"), [] { return VoucherDragged(); }},
         {QStringLiteral("FinVTempletMForm_dragged"), [] { return TempletDragged(); }},
         {QStringLiteral("FinVTempletMForm_narrow"), [] { return TempletNarrow(); }}});
}
