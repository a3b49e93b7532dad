#pragma once
// The entry forms of the money documents (receipts, payments and their
// refunds, write-offs, cash bills) in their tests, on a side's fixture:
// a form opened by its module code from the side's plug-in and closed
// unsaved at the end, or made by the test and prepared, shown and put on a
// new document as the shell does; a header field set, a text typed into
// an editor and left, a click and a double click as the user gives them;
// the header check's refusals one field at a time and the currency lock
// of the header account.

#include "documents/tests/BillTestFixture.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace moneyformtest {

// Sets a header field of the form's document, editing the row first when
// it is browsed.
template <class Form>
void Set(Form& form, const char* field, const platform::Variant& value)
{
    platform::ClientDataSet& e = form.DM().cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QLatin1String(field)).SetValue(value);
}

// A text typed into an editor and left (as the user does).
inline void Type(platform::ui::CustomEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->SetEditText(text);
    edit->PostEditValue();
}

// A press and a release of the left button on the widget.
inline void Click(QWidget* button)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(3, 3), QPointF(button->mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
}

inline void DoubleClick(QWidget* widget)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A form the test made, prepared and shown as the shell does, on a new
// document with the field and line events on.
template <class Form>
Form& ShowOnNewDocument(Form& form)
{
    bool canShow = true;
    form.PrepareModule(canShow);
    form.resize(1100, 640);
    form.show();
    form.activateWindow();
    form.DM().NewBill();
    form.DM().FieldGuard = true;
    form.DM().LineEventGuard = true;
    form.UpdateState();
    QApplication::processEvents();
    return form;
}

// A header field of a failing value, the editor that takes the focus and
// the warning (UTF-8).
struct HeaderRefusal {
    const char* field;
    platform::Variant value;
    QWidget* editor;
    const char* text;
};

// One failing field at a time, in the order of the check: check() refuses
// with the field's warning alone and the form's own focus (the warning box
// had the application's) on its editor; the value is put back and reset()
// runs (a currency put back recounts the sums). After the last, the check
// passes.
template <class Form, class Check, class Reset>
void ExpectHeaderRefusals(Form& form, const std::vector<HeaderRefusal>& cases, Check check, Reset reset)
{
    for (const HeaderRefusal& c : cases) {
        SCOPED_TRACE(c.field);
        const platform::Variant kept = form.DM().cdsEntry.FieldByName(QLatin1String(c.field)).Value();
        Set(form, c.field, c.value);
        billtest::Warnings w;
        EXPECT_FALSE(check());
        QApplication::processEvents();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:") + QString::fromUtf8(c.text)});
        QWidget* focused = form.focusWidget();
        EXPECT_TRUE(focused && (focused == c.editor || c.editor->isAncestorOf(focused)))
            << (focused ? focused->objectName().toStdString() : "none");
        Set(form, c.field, kept);
        reset();
    }
    billtest::Warnings w;
    EXPECT_TRUE(check()) << w.texts.join(u'|').toStdString();
}

// The currency box is locked while the header account has a currency of
// its own ("USD") and free for "ALLCUR"; without an account it is locked
// when lockedWithoutAccount.
template <class Form>
void ExpectCurrencyLockByAccount(Form& form, bool lockedWithoutAccount)
{
    for (const auto& [currency, locked] : {std::pair{"USD", true}, std::pair{"ALLCUR", false}, std::pair{"", lockedWithoutAccount}}) {
        Set(form, "AcctCurr", *currency ? platform::Variant(QString::fromUtf8(currency)) : platform::Variant(QString()));
        form.UpdateCurrencyEditable();
        EXPECT_EQ(form.edDocCur->EffectiveReadOnly(), locked) << currency;
    }
}

// Forms of class MForm opened by their module codes on the side's fixture
// (the codes registered by the test), each closed without saving at the
// end.
template <class SideFixture, class MForm>
class ModuleForms : public SideFixture {
protected:
    void TearDown() override
    {
        for (const auto& [code, handle] : opened) {
            billtest::Warnings w;
            w.Answer({7, 7});
            this->env->Library(code).Plugin().CloseForm(handle);
        }
        opened.clear();
        SideFixture::TearDown();
    }
    // The form of a module code on a new document, shown, with the field
    // and line events on.
    MForm& OpenForm(const QString& code)
    {
        const int handle = this->env->Open(code, 0, QStringLiteral("C"), QString(), platform::Variant());
        EXPECT_GT(handle, 0);
        opened.emplace_back(code, handle);
        auto* form = static_cast<MForm*>(this->env->Form(handle));
        form->resize(1000, 640);
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        form->DM().FieldGuard = true;
        form->DM().LineEventGuard = true;
        return *form;
    }

    std::vector<std::pair<QString, int>> opened;
};

} // namespace moneyformtest
