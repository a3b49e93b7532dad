#pragma once
// Steps of the purchase receipt's and invoice's tests: the module form on a
// new document, the supplier S01 of site 01 in the header, and a take-over
// through both source pickers (the kind's documents all chosen, every line
// or none).

#include "documents/entry/SourcePickers.h"
#include "documents/purchase/PurEntryDM.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestPurchase.h"
#include "platform/core/Errors.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace purtest {

// The fixture of a take-over member's tests (the receipt, the invoice, the
// return, the credit note): the purchase set with the posting stand-in
// (failure, posted) and the full right on the member's object type.
class TakeOverFixture : public PurchaseFixture {
protected:
    // Call first in SetUp; false when the set is skipped or failed.
    bool SetUpMember(int objType, const QString& objName)
    {
        PurchaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return false;
        billtest::InstallPostingStandIn(failure, posted, "DocEntry");
        GrantFullRight(objType, objName);
        Relogin();
        return true;
    }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        PurchaseFixture::TearDown();
    }
    // The numbers of the documents the picker offers of the kind, in the
    // mode.
    static QString Offered(TSelRefDocForm& picker, int kind, bool copyMode)
    {
        picker.CopyMode = copyMode;
        picker.SetCheckedIndex(kind);
        picker.Load();
        QStringList numbers;
        for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
            numbers << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
        return numbers.join(u',');
    }
    QString failure;
    QStringList posted;
};

// The module form opened on a new document (mode "C"), without a warning.
template <class Form>
std::unique_ptr<Form> NewForm()
{
    billtest::Warnings w;
    w.Answer({1, 1});
    std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'|').toStdString();
    return form;
}

inline void ChooseSupplier(TPurEntryDM& dm)
{
    dm.PlantChanged(QStringLiteral("01"));
    platform::Variant code{QStringLiteral("S01")};
    QString text;
    bool error = false;
    dm.SupplierCodeEntered(code, text, error);
    ASSERT_FALSE(error) << text.toStdString();
}

// Answers whether the line picker was confirmed; no warning may come.
// inspect, when given, reads the line picker before it is confirmed.
template <class Module>
bool TakeOver(Module& dm, int kind, bool copyMode, bool selectLines = true,
              const std::function<void(TSelRefItForm&)>& inspect = {})
{
    tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                 [kind](QDialog& d) {
                                     auto& picker = static_cast<TSelRefDocForm&>(d);
                                     picker.SetCheckedIndex(kind);
                                     picker.Load();
                                     picker.tvData->SelectAllRows();
                                     picker.Choose();
                                 }},
                                {QStringLiteral("SelRefitForm"), [selectLines, &inspect](QDialog& d) {
                                     auto& picker = static_cast<TSelRefItForm&>(d);
                                     if (inspect)
                                         inspect(picker);
                                     if (!selectLines)
                                         picker.tvData->ClearSelection();
                                     picker.Choose();
                                 }}};
    billtest::Warnings w;
    const bool taken = dm.PickSourceLines(copyMode);
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'|').toStdString();
    return taken;
}

// The form's save with every question answered yes: its first warning (or
// error), empty when it saved.
template <class Form>
QString FirstSaveWarning(Form& form)
{
    billtest::Warnings w;
    w.Answer({1, 1, 1});
    try {
        form.Save();
    } catch (const platform::Error& e) {
        w.texts << e.Message();
    }
    return w.texts.value(0);
}

// The form's approval with every question of `w` answered yes; an error
// joins w's texts.
template <class Form>
void AuditAnsweringYes(Form& form, billtest::Warnings& w)
{
    w.Answer({1, 1, 1});
    try {
        form.Audit();
    } catch (const platform::Error& e) {
        w.texts << e.Message();
    }
}

// The member's follow-up box (by UpdOpening) and the stock box (by
// WHOpening) per state of both: "0" and "N" unchecked, "Y" checked and
// captioned "已部分…", "C" checked; captioned "完成…" but for "Y".
template <class Form>
void ExpectProgressBoxes(Form& form, QCheckBox* followUp, const char* followWord, const char* stockWord)
{
    platform::ClientDataSet& e = form.DM().cdsEntry;
    for (const char* state : {"0", "N", "Y", "C"}) {
        SCOPED_TRACE(state);
        PartLineRules::EnsureEdit(e);
        e.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(state));
        e.FieldByName(QStringLiteral("WHOpening")).SetAsString(QLatin1String(state));
        e.Post();
        form.UpdateState();
        const bool partly = qstrcmp(state, "Y") == 0;
        const bool checked = partly || qstrcmp(state, "C") == 0;
        const QString prefix = partly ? QStringLiteral("已部分") : QStringLiteral("完成");
        EXPECT_EQ(followUp->isChecked(), checked);
        EXPECT_EQ(form.ckWHOpening->isChecked(), checked);
        EXPECT_EQ(followUp->text(), prefix + QString::fromUtf8(followWord));
        EXPECT_EQ(form.ckWHOpening->text(), prefix + QString::fromUtf8(stockWord));
    }
}

// Under read-only access (the caller stored right 2 and logged in again) a
// form on a new document has its take-over and line commands off.
template <class Form>
void ExpectEntryCommandsOff()
{
    billtest::Warnings w;
    w.Answer({1, 1});
    std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    form->UpdateState();
    EXPECT_EQ(form->AccessLevel(), 3);
    for (const char* name : {"btnPending", "btnCopy", "btnInsertRow", "btnDeleteRow", "btnCopyRow", "btnImportRow"}) {
        auto* button = form->template findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
}

} // namespace purtest
