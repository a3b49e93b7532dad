#pragma once
// Steps of the purchase receipt's and invoice's tests: the module form on a
// new document, the supplier S01 of site 01 in the header, and a take-over
// through both source pickers (the kind's documents all chosen, every line
// or none).

#include "documents/entry/SourcePickers.h"
#include "documents/purchase/PurEntryDM.h"
#include "documents/tests/BillTestFixture.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace purtest {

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
