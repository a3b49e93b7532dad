// The bill entry form on the test bill: module parameters, shell actions,
// the command interfaces reaching their operations, the close question,
// printing through the printing module and the column layout file.

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/LayoutIniFile.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "client/FormHandles.h"
#include "client/IQXActions.h"
#include "client/IQXChildForm.h"
#include "client/IQXPlugin.h"
#include "framework/QXDialogForms.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/DataSetModel.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// A bill form with a small header and a line grid over the test bill.
class TTestBillForm : public TBillEntryForm {
    Q_OBJECT
public:
    using Factory = std::function<TBillEntryDM*(TBillEntryForm*)>;
    // The data module is made before any control, because the editors and the grid below bind to
    // its datasets by address.
    explicit TTestBillForm(Factory make = nullptr)
    {
        resize(780, 400);
        // An empty std::function converts to false, so a form made without a factory gets the
        // plain TTestBillDM. A factory has to return a TTestBillDM or a class derived from it,
        // since DM() casts without checking.
        CreateDataModule(make ? make : [](TBillEntryForm* owner) { return new TTestBillDM(BillType, owner); });
        ClientDataSet& e = DataModule()->cdsEntry;
        auto* layout = new QVBoxLayout(this);
        auto* head = new QGridLayout;
        int column = 0;
        for (auto [caption, field] : {std::pair{"单据编号", "DocNum"}, std::pair{"单据日期", "DocDate"},
                                      std::pair{"仓库", "WHCode"}, std::pair{"状态", "StatusDesc"}}) {
            auto* label = new QLabel(QString::fromUtf8(caption), this);
            auto* edit = new platform::ui::TextEdit(this);
            // The editor keeps to cdsEntry of this form's own module, so a value set through the
            // module's header and the value shown here come from one dataset.
            edit->SetDataBinding(&e, QLatin1String(field));
            // Two caption and editor pairs share a grid row: column 3, the status, lands in row 1
            // with its label in grid column 2 and its editor in grid column 3.
            head->addWidget(label, column / 2, (column % 2) * 2);
            head->addWidget(edit, column / 2, (column % 2) * 2 + 1);
            if (column == 0)
                SetFirstControl(edit);
            ++column;
        }
        layout->addLayout(head);
        auto* grid = new platform::ui::Grid(this);
        layout->addWidget(grid, 1);
        platform::ui::GridView* view = grid->CreateView();
        // The object name ends up in the layout file: the round trip test expects sections named
        // "tvItem: GridView" and "tvItem/0: GridColumn".
        view->setObjectName(QStringLiteral("tvItem"));
        QXFrame::SetTag(view, 1);
        view->SetDataSet(&DataModule()->cdsItem);
        for (auto [field, caption, width] : {std::tuple{"ItNum", "行号", 50}, std::tuple{"PartID", "存货", 120},
                                             std::tuple{"Qty", "数量", 100}, std::tuple{"FTCode", "工厂", 90},
                                             std::tuple{"WHCode", "仓库", 90}}) {
            platform::ui::GridColumn* c = view->CreateColumn(QLatin1String(field));
            c->setObjectName(QStringLiteral("tvItem") + QLatin1String(field));
            c->SetCaption(QString::fromUtf8(caption));
            // These starting widths, captions and positions are what the round trip test tells
            // apart from values read back from a layout file, so its changed values must differ
            // from them.
            c->SetWidth(width);
        }
        AttachGrid(grid);
        SetItemView(view);
        SetTitle(DataModule()->Title());
    }
    // An unchecked downcast, valid because the default factory and the recording one both return a
    // TTestBillDM or a descendant.
    TTestBillDM& DM() const { return static_cast<TTestBillDM&>(*DataModule()); }
};

// Fixture for the form tests. It takes the test bill and its database from BillEntry and runs once
// per backend.
class BillForm : public BillEntry {
protected:
    // The caller owns the form, and the end of its scope is significant: a form writes its column
    // layout when it is destroyed.
    std::unique_ptr<TTestBillForm> MakeForm(TTestBillForm::Factory make = nullptr)
    {
        return std::unique_ptr<TTestBillForm>(TQXCustomForm::Create<TTestBillForm>(std::move(make)));
    }
};

// Follows one form through new, saved, approved, restricted and readable again. The steps build on
// each other, so their order matters.
TEST_P(BillForm, ModuleParamsAndShellActions)
{
    auto form = MakeForm();
    TTestBillDM& dm = form->DM();
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    // State and edit mode are separate values: a new bill has state 1 with edit mode 3, an
    // approved one state 3 with mode 2, a restricted one state 5 with mode 1.
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_EQ(form->EditMode(), 3);
    // The map is a copy of the action states at this moment and has to be fetched again after each
    // step. value() gives false for a missing key, so the EXPECT_FALSE checks also pass for an
    // action that was never reported.
    QMap<QString, bool> a = Actions();
    EXPECT_TRUE(a.value(QStringLiteral("sbEnter")));
    EXPECT_TRUE(a.value(QStringLiteral("sbSave")));
    EXPECT_FALSE(a.value(QStringLiteral("DataDelete")));   // not stored yet
    EXPECT_FALSE(a.value(QStringLiteral("sbAccessories")));
    EXPECT_TRUE(a.value(QStringLiteral("DataRowAppend")));
    EXPECT_FALSE(a.value(QStringLiteral("DataNext")));
    EXPECT_TRUE(a.value(QStringLiteral("sbShowSaveTo")));

    dm.AddLine(7, "3");
    form->ChildFormIntf()->Save();
    // ASSERT rather than EXPECT, as the approval and the reopening of entry 100 below need the
    // stored bill.
    ASSERT_EQ(Count("TTestBill"), 1);
    a = Actions();
    EXPECT_TRUE(a.value(QStringLiteral("DataDelete")));
    EXPECT_TRUE(a.value(QStringLiteral("sbAccessories")));

    // Approved: no more line entry, no delete.
    Warnings w;
    // Answers are queued before the call that asks, because the question is answered inside that
    // call.
    w.Answer({1});
    form->AuditBill();
    EXPECT_EQ(dm.StateCode(), 3);
    a = Actions();
    EXPECT_FALSE(a.value(QStringLiteral("sbEnter")));
    EXPECT_TRUE(a.value(QStringLiteral("sbCancel")));
    EXPECT_FALSE(a.value(QStringLiteral("DataDelete")));
    EXPECT_FALSE(a.value(QStringLiteral("DataRowAppend")));
    EXPECT_EQ(form->EditMode(), 2);

    // A bill the user may not see.
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(999));
    // Only entry 100 has been stored, so 999 cannot be loaded. The form stays usable in the
    // restricted state instead of throwing, and the next SetModuleParams with a readable entry
    // lifts the restriction.
    EXPECT_EQ(dm.StateCode(), 5);
    EXPECT_EQ(form->SubTitle(), QStringLiteral("查阅限制"));
    EXPECT_FALSE(Actions().value(QStringLiteral("sbSave")));
    EXPECT_EQ(form->EditMode(), 1);
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(100));
    EXPECT_EQ(form->SubTitle(), QStringLiteral("正文"));
}

// A module that records the operation each command reaches.
class TRecordingDM : public TTestBillDM {
public:
    using TTestBillDM::TTestBillDM;
    // Operation names in the order they were reached; a command that runs two operations leaves
    // two entries.
    QStringList reached;
// The logged text is the method's own name, made by the # operator. Because of override, renaming
// or changing the signature of a virtual in the base breaks the build here instead of silently
// leaving an operation unrecorded. The base method is not called, so no recorded command touches a
// bill.
#define RECORD(op) \
    void op() override { reached << QStringLiteral(#op); }
    RECORD(FindBill) RECORD(AppendBill) RECORD(DeleteBill) RECORD(CancelBill) RECORD(RestoreBill) RECORD(CloseBill)
    RECORD(CopyBill) RECORD(FirstFiltered) RECORD(NextFiltered) RECORD(PriorFiltered) RECORD(LastFiltered)
    RECORD(AppendLine) RECORD(DeleteLine) RECORD(CopyLine) RECORD(CopyColumnForPrior) RECORD(CopyColumnForNext)
    RECORD(ForecastStock) RECORD(BatchEnterItems) RECORD(PickSupplierItems) RECORD(PickCustomerItems)
    RECORD(LineCommand1) RECORD(LineCommand2) RECORD(EnterMultiQty) RECORD(ExportLines) RECORD(ImportLines)
    RECORD(InsertLine) RECORD(RowList) RECORD(ExtraCommand) RECORD(StockEnquiry) RECORD(LineLayoutSetup)
    RECORD(GrossProfit) RECORD(PayType) RECORD(VolumeAndWeight) RECORD(BookOfAccount) RECORD(PrintDoc)
    RECORD(LastPrice) RECORD(OpenBaseDocument) RECORD(OpenTargetDocument) RECORD(NewContact)
    RECORD(ShowContactCommand) RECORD(AuditBill) RECORD(UnauditBill) RECORD(StateReport) RECORD(SerialReport)
    RECORD(BatchReport) RECORD(SaveLineLayout)
#undef RECORD
    bool CanSave() override
    {
        // The true result lets the command go on to its second step; a false here would end the
        // save or approval before SaveBill or AuditBill could be logged.
        reached << QStringLiteral("CanSave");
        return true;
    }
    bool SaveBill() override
    {
        reached << QStringLiteral("SaveBill");
        return true;
    }
};

// Calls the interface methods one after another and compares what the recording module logged,
// which catches a method wired to the wrong operation.
TEST_P(BillForm, EachInterfaceMethodReachesItsOperation)
{
    TRecordingDM* dm = nullptr;
    // The factory runs inside the form's constructor, so dm is already set when MakeForm returns.
    // The pointer is only borrowed and must not be used once the form is gone.
    auto form = MakeForm([&dm](TBillEntryForm* owner) { return dm = new TRecordingDM(BillType, owner); });
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    IQXChildForm* child = form->ChildFormIntf();
    formtest::CommandInterfaces commands;
    // An ASSERT inside a helper only leaves the helper. The wrapper stops this test too, which
    // would otherwise go on with interface pointers that were never filled in.
    ASSERT_NO_FATAL_FAILURE(formtest::QueryCommands(*child, commands));
    IQXDataActions* data = commands.data;
    IQXRowActions* row = commands.row;
    IQXDocActions* doc = commands.doc;
    // The interfaces find each other as the shell asks for them.
    void* p = nullptr;
    ASSERT_EQ(doc->QueryInterface(QUuid(IID_IQXRowActions), &p), 0);
    // Each interface a class inherits may sit at a different address within the object, so the
    // comparison is made with the row interface pointer itself and not with the form or doc.
    EXPECT_EQ(p, static_cast<void*>(row));

    // Each entry pairs a call with the log text it must leave; a comma separates two operations in
    // their order. Several methods may share one operation, as data->Find and row->Find do, and
    // the fee and batch price commands go to the general slots LineCommand1 and LineCommand2.
    formtest::ExpectReached({
        {[&] { data->Find(); }, "FindBill"}, {[&] { data->Append(); }, "AppendBill"},
        {[&] { data->Delete(); }, "DeleteBill"}, {[&] { data->Cancel(); }, "CancelBill"},
        {[&] { data->Resume(); }, "RestoreBill"}, {[&] { data->Close(); }, "CloseBill"},
        {[&] { data->Copy(); }, "CopyBill"}, {[&] { data->First(); }, "FirstFiltered"},
        {[&] { data->Next(); }, "NextFiltered"}, {[&] { data->Prior(); }, "PriorFiltered"},
        {[&] { data->Last(); }, "LastFiltered"}, {[&] { row->Find(); }, "FindBill"},
        {[&] { row->Last(); }, "LastFiltered"}, {[&] { row->RowAppend(); }, "AppendLine"},
        {[&] { row->RowDelete(); }, "DeleteLine"}, {[&] { row->RowCopy(); }, "CopyLine"},
        {[&] { row->RowColCopyForPrior(); }, "CopyColumnForPrior"},
        {[&] { row->RowColCopyForNext(); }, "CopyColumnForNext"}, {[&] { row->DemandList(); }, "ForecastStock"},
        {[&] { row->RowMultiEnter(); }, "BatchEnterItems"}, {[&] { row->PickSupplierItems(); }, "PickSupplierItems"},
        {[&] { row->PickCustomerItems(); }, "PickCustomerItems"},
        {[&] { row->UpdateLineProcessingFees(); }, "LineCommand1"},
        {[&] { row->EnterBatchInfoPrice(); }, "LineCommand2"}, {[&] { row->RowEnterMultiQty(); }, "EnterMultiQty"},
        {[&] { row->RowExport(); }, "ExportLines"}, {[&] { row->RowImport(); }, "ImportLines"},
        {[&] { row->RowInsert(); }, "InsertLine"}, {[&] { doc->RowList(); }, "RowList"},
        {[&] { doc->ExtraCommand(); }, "ExtraCommand"}, {[&] { doc->PartQuery(); }, "StockEnquiry"},
        {[&] { doc->Setup(); }, "LineLayoutSetup"}, {[&] { doc->GrossProfit(); }, "GrossProfit"},
        {[&] { doc->PayType(); }, "PayType"}, {[&] { doc->VolumeAndWeight(); }, "VolumeAndWeight"},
        {[&] { doc->BookOfAccount(); }, "BookOfAccount"}, {[&] { doc->PrintDoc(); }, "PrintDoc"},
        {[&] { doc->LastPrice(); }, "LastPrice"}, {[&] { doc->BaseDoc(); }, "OpenBaseDocument"},
        {[&] { doc->TargetDoc(); }, "OpenTargetDocument"}, {[&] { doc->NewContact(); }, "NewContact"},
        {[&] { doc->ShowContact(); }, "ShowContactCommand"},
        // Approval from the toolbar runs the form's checks first.
        {[&] { doc->ToText(); }, "CanSave,AuditBill"}, {[&] { doc->UnToText(); }, "UnauditBill"},
        {[&] { doc->StateReport(); }, "StateReport"}, {[&] { doc->SerialReport(); }, "SerialReport"},
        {[&] { doc->BatchReport(); }, "BatchReport"}, {[&] { doc->ShowSaveTo(); }, "SaveLineLayout"},
        {[&] { child->Save(); }, "CanSave,SaveBill"}, {[&] { child->Audit(); }, "CanSave,AuditBill"},
    }, dm->reached);
}

// One pending change is carried through the whole test: Cancel and No leave it in the dataset, and
// only the Yes before printing stores it.
TEST_P(BillForm, CloseQuestionAndPrinting)
{
    auto form = MakeForm();
    TTestBillDM& dm = form->DM();
    Warnings w;
    // A new bill without lines closes without a question.
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    // Starts as false so that the first check fails if CloseQuery does not set the result.
    bool canClose = false;
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    // A draft with two lines of quantity 1, which makes the stored sum 2 the starting point for
    // the figures below.
    ASSERT_TRUE(dm.SaveDraft(2)) << dm.MessageText().toStdString();
    dm.EndOperation();
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'\n').toStdString();

    // Raises the first line's quantity by one in the client dataset only. Post ends the edit of
    // the record but sends nothing to the database, so the stored sum stays 2 while the bill
    // counts as changed.
    const auto changeLine = [&] {
        dm.cdsItem.First();
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(dm.cdsItem.FieldByName(QStringLiteral("Qty")).AsInteger() + 1);
        dm.cdsItem.Post();
    };
    // The part before the colon is the kind of message box as Warnings records it; the save
    // question and the plain question are told apart by it.
    const QString question = QStringLiteral("save:已经修改凭证，是否保存？");
    changeLine();
    w.Answer({2});   // Cancel: stays open
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_FALSE(canClose);
    w.Answer({7});   // No: closes without saving
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(w.texts, (QStringList{question, question}));
    // Read from the database, not from the dataset: the sum is still 2, so answering No wrote
    // nothing.
    EXPECT_EQ(Stored(QStringLiteral("SELECT SUM(Qty) FROM TTestBillIt")).ToInt(), 2);

    // Printing: the printing module gets the bill's packets, then prints.
    QStringList printed;
    // The list is filled while printing runs, so it has to live as long as anything may still
    // print in this test.
    formtest::CapturePrinting(*env, printed);
    // After No nothing is printed.
    w.texts.clear();
    w.Answer({7});
    form->ChildFormIntf()->Print();
    // The question comes up again because No at closing neither saved nor dropped the change.
    EXPECT_EQ(w.texts, QStringList{question});
    EXPECT_TRUE(printed.isEmpty()) << printed.join(u'\n').toStdString();
    // Yes saves, then prints what is stored.
    w.Answer({6});
    form->ChildFormIntf()->Print();
    // 2 stored before plus the 1 added by changeLine. The save has to be complete before the
    // printing module is opened, or the print would show the old quantity.
    EXPECT_EQ(Stored(QStringLiteral("SELECT SUM(Qty) FROM TTestBillIt")).ToInt(), 3);
    // The whole list is compared, so the order is checked too: one open call, the three data
    // packets Entry, Item and Sum, and the run last. That makes five entries, the count expected
    // again for the unchanged bill.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("open PRTD O 3521"), QStringLiteral("77 D Entry 1"),
                                    QStringLiteral("77 D Item 1"), QStringLiteral("77 D Sum 1"), QStringLiteral("77 R  0")}));
    // An unchanged bill prints without a question.
    printed.clear();
    w.texts.clear();
    form->ChildFormIntf()->Print();
    EXPECT_TRUE(w.texts.isEmpty());
    EXPECT_EQ(printed.size(), 5);
}

// Changes a view, lets the form write the layout, inspects the file and then has a second form
// read it. The inner blocks decide when each form is destroyed and thus when the file is written.
TEST_P(BillForm, ColumnLayoutFileRoundTrip)
{
    const QString path = dataFolder.filePath(QStringLiteral("env/format/CH/3521_1.its"));
    {
        auto form = MakeForm();
        EXPECT_EQ(form->ColumnLayoutPath(), path);
        platform::ui::GridView* view = form->ItemView();
        // Each change covers a different property on a different column: width 100 to 140,
        // visibility, a caption with a space in it, and position 4 to 0.
        view->ColumnByFieldName(QStringLiteral("Qty"))->SetWidth(140);
        view->ColumnByFieldName(QStringLiteral("FTCode"))->SetVisible(false);
        view->ColumnByFieldName(QStringLiteral("PartID"))->SetCaption(QStringLiteral("物料 编码"));
        view->ColumnByFieldName(QStringLiteral("WHCode"))->SetIndex(0);
    }   // the form writes its layout when it goes
    TLayoutIniFile file;
    ASSERT_TRUE(file.Load(path));
    // One section for the view and one for each of its five columns.
    ASSERT_EQ(file.sections.size(), 6);
    EXPECT_EQ(file.sections[0].name, QStringLiteral("tvItem: GridView"));
    EXPECT_EQ(file.sections[0].Read(QStringLiteral("GroupByBox")), QStringLiteral("False"));
    EXPECT_EQ(file.sections[1].name, QStringLiteral("tvItem/0: GridColumn"));
    QStringList keys;
    for (const auto& kv : file.sections[1].values)
        keys << kv.first;
    // Joining the keys checks their order as well as their presence. The order is not
    // alphabetical, so a section has to keep its keys as they were written.
    EXPECT_EQ(keys.join(u','), QStringLiteral("Tag,Index,Visible,Caption,SortOrder,SortIndex,GroupIndex,Width,FieldName"));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The raw bytes are searched, because reading through TLayoutIniFile could not reveal an
    // encoding that is wrong in the same way when writing and reading.
    EXPECT_TRUE(raw.readAll().contains("Caption=\xe7\x89\xa9\xe6\x96\x99 \xe7\xbc\x96\xe7\xa0\x81"));   // UTF-8
    raw.close();

    // A column naming a field the view does not have is ignored.
    TLayoutIniFile::Section& stray = file.AddSection(QStringLiteral("tvItem/9: GridColumn"));
    // All the usual keys are present, which leaves the unknown field name as the only reason to
    // skip the section.
    for (const char* key : {"Tag", "Index", "Visible", "Caption", "SortOrder", "SortIndex", "GroupIndex", "Width"})
        stray.Write(QLatin1String(key), QStringLiteral("0"));
    stray.Write(QStringLiteral("FieldName"), QStringLiteral("NoSuchField"));
    file.Save(path);
    {
        auto form = MakeForm();
        // The constructor has set the default columns by now, so the values checked below can only
        // come from the file.
        form->BuildItemColumns();
        platform::ui::GridView* view = form->ItemView();
        EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("Qty"))->Width(), 140);
        EXPECT_FALSE(view->ColumnByFieldName(QStringLiteral("FTCode"))->Visible());
        EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("PartID"))->Caption(), QStringLiteral("物料 编码"));
        EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("WHCode"))->Index(), 0);
        // Still five: the stray section neither adds a column nor disturbs the others.
        EXPECT_EQ(view->ColumnCount(), 5);
        EXPECT_EQ(form->LayoutFile(), path);
    }

    // A language that names no plain folder reads and writes nothing.
    EXPECT_EQ(TBillEntryForm::ColumnLayoutPath(QStringLiteral("/data"), QStringLiteral("C:/x"), 3521, 1), QString());
    EXPECT_EQ(TBillEntryForm::ColumnLayoutPath(QStringLiteral("/data"), QStringLiteral("CH"), 3521, 1),
              QStringLiteral("/data/env/format/CH/3521_1.its"));
    // The language is shared by the whole process and is put back by hand below. An ASSERT in
    // between would return early and leave the wrong language to later tests.
    const QString saved = QXDllExport::SysValues.Language;
    // Used as a folder name, this would turn env/format/../3521_1.its into a file directly under
    // env.
    QXDllExport::SysValues.Language = QStringLiteral("..");
    // Removed first, so that finding the file afterwards would prove a write.
    QFile::remove(path);
    {
        auto form = MakeForm();
        EXPECT_EQ(form->ColumnLayoutPath(), QString());
        // Saving is tried twice here, by this call and by the form's destruction at the end of the
        // block. The language is therefore restored only after the block.
        form->SaveColumnLayout();
    }
    QXDllExport::SysValues.Language = saved;
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(dataFolder.filePath(QStringLiteral("env/format"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("CH")});
}

// A find dialog that answers at once: the chosen bill and the found list,
// or a cancel.
class TScriptedFind : public TDocFindForm {
public:
    explicit TScriptedFind(QWidget* owner) : TDocFindForm(owner)
    {
        // Server and provider have to be set before exec() opens the dataset, and SetMainDataSet
        // lets the caller reach the found bills through the base class.
        found.SetRemoteServer(QXDllExport::AppServer);
        found.SetProviderName(QStringLiteral("QX_TestBill"));
        SetMainDataSet(&found);
    }
    int exec() override
    {
        // Counted before the cancel check, so cancelled showings are included. No modal loop is
        // entered, which keeps the test from waiting for a user.
        ++shown;
        if (choose <= 0)
            return QDialog::Rejected;
        // The dialog can be run more than once, so a list left open by an earlier run is closed
        // before its command text changes.
        found.Close();
        found.SetCommandText(QStringLiteral("WHERE DocEntry > 0 ORDER BY DocEntry"));
        found.Open();
        // The key names the single bill to open, while the dataset holds the wider list to browse;
        // the two are handed over separately.
        KeyValue = Variant(choose);
        return QDialog::Accepted;
    }
    ClientDataSet found;
    // Zero or less means cancel, so a fresh dialog cancels until a test chooses an entry.
    int choose = 0;
    int shown = 0;
};

TEST_P(BillForm, FindAndAddBills)
{
    auto form = MakeForm();
    TTestBillDM& dm = form->DM();
    // Stores entries 100, 101 and 102. The test later picks the middle one so that there is a bill
    // on either side.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(dm.SaveDraft()) << dm.MessageText().toStdString();
    dm.EndOperation();
    EXPECT_THROW(dm.FindBill(), platform::Error);   // no find dialog class
    TScriptedFind* find = nullptr;
    // Captures the dialog when the module creates it. The test sets choose on it later, so it
    // relies on the module keeping that same dialog for the next find.
    dm.FindFormClass = [&find](QWidget* owner) { return find = new TScriptedFind(owner); };

    // Cancelled while the form is being opened for a find: it is not shown.
    form->SetSettingParams(true);
    form->SetModuleParams(QStringLiteral("E"), QString(), Variant());
    form->SetSettingParams(false);
    ASSERT_TRUE(find);
    EXPECT_FALSE(form->ShowAsForm());

    // The chosen bill opens; the found bills become the navigation list.
    find->choose = 101;
    dm.FindBill();
    EXPECT_EQ(dm.LoadedEntry(), 101);
    ASSERT_EQ(dm.cdsNavigation.RecordCount(), 3);
    // The navigation list stands on the opened bill, not on its first record, which is why both
    // next and prior are enabled.
    EXPECT_EQ(dm.cdsNavigation.FieldByName(QStringLiteral("DocEntry")).AsInteger(), 101);
    EXPECT_TRUE(Actions().value(QStringLiteral("DataNext")));
    EXPECT_TRUE(Actions().value(QStringLiteral("DataPrior")));
    // A second find within 200 ms is swallowed.
    dm.FindBill();
    // One cancelled showing and one that chose 101; the third call did not reach the dialog. A
    // dialog made anew for each find would have counted only 1.
    EXPECT_EQ(find->shown, 2);

    // Adding to a changed bill asks first; only yes drops the change.
    Warnings w;
    dm.cdsItem.First();
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(9);
    dm.cdsItem.Post();
    // Two answers for two calls, used in order: 2 refuses the first AppendBill and leaves 101
    // loaded, 1 lets the second go ahead.
    w.Answer({2, 1});
    dm.AppendBill();
    EXPECT_EQ(dm.LoadedEntry(), 101);
    EXPECT_EQ(dm.StateCode(), 1);
    dm.AppendBill();
    // The header is now a new record that has not been stored, not a changed copy of entry 101.
    EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted);
    const QString question = QStringLiteral("question:凭证已被修改，继续将取消本次修改？");
    EXPECT_EQ(w.texts, (QStringList{question, question}));
}

// Refresh drops every unsaved change; a form check that refuses stops the
// save; cost and price columns hide only where the view has their lead
// column.
TEST_P(BillForm, RefreshChecksAndHiddenColumns)
{
    // Overrides only the form's own check. It starts out refusing, and the test switches allow
    // when the save should pass.
    struct Checking : TTestBillForm {
        bool ValidateInput() override { return allow; }
        bool allow = false;
    };
    // Created directly, as MakeForm always builds a TTestBillForm and would lose the override.
    std::unique_ptr<Checking> form(TQXCustomForm::Create<Checking>());
    TTestBillDM& dm = form->DM();
    ASSERT_TRUE(dm.SaveDraft(1)) << dm.MessageText().toStdString();
    dm.EndOperation();
    dm.SetHeader("WHCode", Variant(QStringLiteral("W9")));
    form->ChildFormIntf()->Save();   // refused by the form's check
    EXPECT_TRUE(Stored(QStringLiteral("SELECT WHCode FROM TTestBill")).IsEmpty());
    // Adds a line change to the header change still pending from the refused save, so Cancel has
    // both kinds to drop.
    dm.AddLine(8, "2");
    ASSERT_EQ(dm.LineCount(), 2);
    form->ChildFormIntf()->Cancel();
    EXPECT_EQ(dm.cdsEntry.ChangeCount(), 0);
    EXPECT_EQ(dm.Header("WHCode"), QString());
    EXPECT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(dm.cdsItem.RecordCount(), 1);
    form->allow = true;
    // A different value from the refused W9, so the stored W8 can only come from this save.
    dm.SetHeader("WHCode", Variant(QStringLiteral("W8")));
    form->ChildFormIntf()->Save();
    EXPECT_EQ(Stored(QStringLiteral("SELECT WHCode FROM TTestBill")).ToString(), QStringLiteral("W8"));

    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0010010 SET PriceShowLimit = 1"));
    // Logs in again after the table was changed, and only then makes the form, so that both start
    // with the new limit.
    Relogin();
    auto priced = MakeForm();
    platform::ui::GridView* view = priced->ItemView();
    platform::ui::GridColumn* total = view->CreateColumn(QStringLiteral("ItTotal"));
    priced->HideCostPriceColumns();
    EXPECT_TRUE(total->Visible());   // no Price column: nothing hidden
    // The column is added to the same view and the method called again: the lead column is looked
    // up on each call, and total is hidden only this time.
    platform::ui::GridColumn* price = view->CreateColumn(QStringLiteral("Price"));
    priced->HideCostPriceColumns();
    EXPECT_FALSE(total->Visible());
    EXPECT_FALSE(price->Visible());
    EXPECT_TRUE(view->ColumnByFieldName(QStringLiteral("Qty"))->Visible());
}

// The bill entry base end to end in a running shell: the test plug-in's
// bill form opened by module code, driven through its interfaces.
TEST_P(BillForm, OpenedByModuleCodeInARunningShell)
{
    {
        // A separate module stores the bill and is gone before the shell opens it, so the form can
        // only get entry 100 from the database.
        TTestBillDM maker;
        ASSERT_TRUE(maker.SaveDraft(2)) << maker.MessageText().toStdString();
    }
    // Drops the calls made so far; what is found below comes from this opening.
    env->frame.calls.clear();
    const int handle = env->Open(QStringLiteral("TSB1"), 0, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(100));
    ASSERT_GT(handle, 0);
    // contains() on a string list matches whole entries, so the text must agree to the last
    // character, including the space at the end.
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("I 当前显示其他出库单 [出 - OI2603001]。 ")))
        << env->frame.calls.join(u'\n').toStdString();
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action DataDelete 1 1")));
    IQXChildForm* child = FormHandles::ChildForm(handle);
    ASSERT_TRUE(child);
    void* p = nullptr;
    ASSERT_EQ(child->QueryInterface(QUuid(IID_IQXDataActions), &p), 0);
    Warnings w;
    w.Answer({1});
    // The void pointer has to be cast to exactly the interface that was asked for; a cast to
    // another one would compile and call the wrong methods.
    static_cast<IQXDataActions*>(p)->Delete();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("question:是否删除当前凭证？")});
    EXPECT_EQ(Count("TTestBill"), 0);
    // The lines have to go with the header, and the form then moves on to a new bill instead of
    // closing.
    EXPECT_EQ(Count("TTestBillIt"), 0);
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("I 新建其他出库单 ")));
    // A new bill without lines closes without a question.
    EXPECT_EQ(env->Library(QStringLiteral("TSB1")).Plugin().CloseForm(handle), 0);
    // Still just the delete question from above.
    EXPECT_EQ(w.texts.size(), 1);
    // A find needs the module's find dialog: the form does not open.
    EXPECT_THROW(env->Open(QStringLiteral("TSB1"), 0, QStringLiteral("E")), platform::Error);
}

// The form as a user sees it: a saved draft with two lines.
TEST_P(BillForm, Render)
{
    auto form = MakeForm();
    TTestBillDM& dm = form->DM();
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    dm.AddLine(7, "2.5");
    dm.AddLine(8, "4");
    form->ChildFormIntf()->Save();
    dm.SetVisibleRowCount(8);
    bool canShow = true;
    form->PrepareModule(canShow);
    // Record numbers count from 1 and model rows from 0, so record 2 is the row expected in bold
    // at model index 1 below.
    dm.cdsItem.SetRecNo(2);
    formtest::ShowAndRender(*form, QStringLiteral("bill-entry-form.png"));
    // The dataset is filled up to the 8 visible rows, while LineCount counts only the 2 entered
    // lines. Code that needs the real number of lines must not use RecordCount.
    EXPECT_EQ(dm.cdsItem.RecordCount(), 8);
    EXPECT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(form->GetMainDataSet(), &dm.cdsItem);
    // The focused line is drawn bold.
    const platform::ui::GridView* view = form->ItemView();
    EXPECT_TRUE(view->Model()->data(view->Model()->index(1, 1), Qt::FontRole).value<QFont>().bold());
    // A cell without a font of its own yields a default QFont, which is not bold, so this holds
    // whether or not the model supplies one.
    EXPECT_FALSE(view->Model()->data(view->Model()->index(0, 1), Qt::FontRole).value<QFont>().bold());
}

// Runs each BillForm test once per backend. The text returned becomes part of the test name, so it
// must be unique and made of letters, digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Backends, BillForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

#include "BillEntryFormTest.moc"
