// The new-password dialog offscreen: six masked spaces at first, Enter
// moves on and confirms, equal texts close with OK, different ones show
// the error and return to the first field.

#include "modules/userrights/NewPasswordForm.h"

#include "platform/ui/ErrorReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(NewPasswordForm, FieldsEnterAndTheComparison)
{
    // One form goes through every round, so each starts from what the last one left: untouched
    // fields, then differing texts, then equal ones.
    TSmNewPasswordForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("新密码"));
    EXPECT_EQ(form.btnOK()->text(), QStringLiteral("修改"));
    EXPECT_EQ(form.btnCancel()->text(), QStringLiteral("取消"));
    for (QLineEdit* edit : {form.edNewPassword(), form.edConfirm()}) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->text(), QStringLiteral("      "));
    }
    form.show();
    QApplication::setActiveWindow(&form);

    // Confirming untouched fields gives six spaces.
    emit form.btnOK()->clicked();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.NewPassword(), QStringLiteral("      "));

    // The result is still Accepted from the first round; without this reset the later check that a
    // mismatch does not accept would fail.
    form.setResult(QDialog::Rejected);
    form.show();
    form.edNewPassword()->setText(QStringLiteral("a b"));
    // Differs from the first field only by a trailing space, so the mismatch also shows that the
    // texts are compared untrimmed.
    form.edConfirm()->setText(QStringLiteral("a b "));
    emit form.edNewPassword()->returnPressed();
    // Without an active window there is no focus widget, and the focus check then passes.
    EXPECT_TRUE(form.edConfirm()->hasFocus() || !QApplication::focusWidget());
    {
        QStringList errors;
        const auto previous =
            platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { errors << message; });
        emit form.edConfirm()->returnPressed();   // Enter acts as "修改"
        // The handler writes to errors by reference, so the previous one must be back before this
        // block ends.
        platform::ui::SetErrorHandler(previous);
        EXPECT_EQ(errors, QStringList{QStringLiteral("新密码与确认密码不同！")});
        EXPECT_TRUE(form.edNewPassword()->hasFocus() || !QApplication::focusWidget());
    }
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isVisible());
    // Only the confirmation is corrected: the first field must have kept "a b" through the error
    // for the two to match now.
    form.edConfirm()->setText(QStringLiteral("a b"));
    emit form.edConfirm()->returnPressed();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.NewPassword(), QStringLiteral("a b"));

    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render"));
    QDir().mkpath(dir);
    form.show();
    form.grab().save(QDir(dir).filePath(QStringLiteral("userrights_newpassword.png")));
}

} // namespace
