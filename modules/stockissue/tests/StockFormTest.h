#pragma once
// The fixture the form tests of the stock bills and of the batch and serial
// ledgers share (stockissue, stockreceive, lotledger, tagledger): the bill
// test's logged-in shell on the in-process server (BillTestFixture.h) with
// the stock master data of StockIssueData.h and the test's own rights and
// rows in the set "demo", logged in again to read them; and the steps the
// tests repeat: a form prepared as the shell opens it, a new bill, a new
// bill for a partner, the posting options, a stored value, picking source
// lines, a line's field.

#include "documents/entry/SourcePickers.h"
#include "documents/stock/InvPartnerDM.h"
#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "modules/stockissue/tests/StockIssueData.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

namespace stockissuetest {

class StockFormTest : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& db = env->server.Set(QStringLiteral("demo"));
        AddStockData(db);
        AddData(db);
        Relogin();
        ReloadShellLists(*env->shell);
        AfterLogin();
    }
    // The test's own rights and rows, before the new log-in.
    virtual void AddData(tallytest::AccountSetDb& db) = 0;
    // What the test sets on the logged-in shell.
    virtual void AfterLogin() {}

    // The right level of the fixture's group on the object types, stored
    // under the name objName (1 full, 2 read only).
    static void Grant(tallytest::AccountSetDb& db, std::initializer_list<int> types, const char* objName, int level)
    {
        for (int type : types)
            db.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, ?, ?)"),
                       {platform::Variant(billtest::PluginFixture::UserGroup), platform::Variant(type),
                        platform::Variant(QString::fromLatin1(objName)), platform::Variant(level)});
    }

    // The form Form prepared as the shell opens it.
    template <class Form>
    std::unique_ptr<Form> Open()
    {
        std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }
    // The bill form Form on a new bill.
    template <class Form>
    std::unique_ptr<Form> NewBill()
    {
        std::unique_ptr<Form> form = Open<Form>();
        form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
        return form;
    }
    // The partner bill form Form on a new bill for the partner.
    template <class Form>
    std::unique_ptr<Form> NewPartnerBill(int partnerID, const char* code, const char* name)
    {
        std::unique_ptr<Form> form = NewBill<Form>();
        platform::ClientDataSet& e = form->DM().cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(form->Kind().partnerID).SetAsInteger(partnerID);
        e.FieldByName(form->Kind().partnerCode).SetAsString(QLatin1String(code));
        e.FieldByName(QStringLiteral("SourceName")).SetAsString(QString::fromUtf8(name));
        return form;
    }

    // The record list's dialogs (of class Dialog) from now on: each shown,
    // step run on it, and hidden again; step's value is the dialog's result.
    template <class Dialog, class List, class Step>
    static void OnDialog(List& list, Step step)
    {
        list.RunModal = [step](QDialog& d) mutable {
            auto& dialog = static_cast<Dialog&>(d);
            dialog.show();
            const int result = step(dialog);
            dialog.hide();
            return result;
        };
    }

    // The set's posting options the bill forms read: StopAutoPost and
    // CostCalCase.
    static void SetPosting(bool stopAutoPost, const char* costCalCase)
    {
        platform::ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("StopAutoPost")).SetAsBoolean(stopAutoPost);
        init.FieldByName(QStringLiteral("CostCalCase")).SetAsString(QLatin1String(costCalCase));
        init.Post();
    }

    // The first value the query reads from the set, as text.
    QString Value(const char* sql) { return Stored(QString::fromUtf8(sql)).ToString(); }
    // A field of the bill's header.
    template <class DM>
    static QString Header(const DM& dm, const char* field)
    {
        return dm.cdsEntry.FieldByName(QLatin1String(field)).AsString();
    }
    // A field of the bill's line row (1 the first), "null" when empty.
    static QString Line(TInvPartnerDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
    }

    // Runs the source picking: every listed document (or the first only),
    // then every listed line. docs gets the documents' numbers, lines the
    // lines' numbers and quantities ("D001/7"); either may be null, or both
    // the same list.
    static bool PickSources(TInvPartnerDM& dm, bool copyMode, QStringList* docs, QStringList* lines, bool firstOnly)
    {
        tallytest::ModalSteps steps{
            {QStringLiteral("SelRefdocForm"),
             [firstOnly, docs](QDialog& d) {
                 auto& picker = static_cast<TSelRefDocForm&>(d);
                 if (docs) {
                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                         *docs << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                 }
                 if (firstOnly) {
                     picker.tvData->ClearSelection();
                     picker.cdsData->Last();
                     picker.cdsData->First();
                 } else {
                     picker.tvData->SelectAllRows();
                 }
                 picker.Choose();
             }},
            {QStringLiteral("SelRefitForm"), [lines](QDialog& d) {
                 auto& picker = static_cast<TSelRefItForm&>(d);
                 if (lines) {
                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                         *lines << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString() + u'/' +
                                       picker.cdsData->FieldByName(picker.QtyField()).AsString();
                 }
                 picker.Choose();
             }}};
        return dm.CopyFromSources(copyMode);
    }
};

// The warning boxes of failed saves, answered with the first button while
// the object lives; seen gets each box's kind and text.
struct AnsweredMessages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return 1;
    }
};

} // namespace stockissuetest
