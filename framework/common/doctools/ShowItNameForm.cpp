/*
 * Asks for one line of text in a small dialog and hands the answer back in ResultValue. Showing
 * the form clears that value and only Confirm fills it, so it stays empty after a cancel.
 */
#include "framework/common/doctools/ShowItNameForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TShowItNameForm::TShowItNameForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("ShowItNameForm"));
    setWindowTitle(QStringLiteral("输入新建项目显示方式名称"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("新建项目显示方式名称"), this);
    layout->addWidget(label);
    edShowName = new QLineEdit(this);
    edShowName->setObjectName(QStringLiteral("edShowName"));
    label->setBuddy(edShowName);
    layout->addWidget(edShowName);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    btnOk->setDefault(true);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    // Otherwise Cancel would become the default button on taking the focus, and Enter would cancel
    // instead of confirming.
    btnCancel->setAutoDefault(false);
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    connect(btnOk, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(320, 110);
}

void TShowItNameForm::Confirm()
{
    const QString text = edShowName->text();
    if (text.trimmed().isEmpty()) {
        // Focus goes back to the box before the warning, so typing can go on once that is closed.
        edShowName->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("需要输入显示名称"));
        return;
    }
    ResultValue = platform::Variant(text);
    accept();
}

void TShowItNameForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; ResultValue is left alone then.
    if (!event->spontaneous())
        ResultValue = platform::Variant(QString());
    TQXCustomForm::showEvent(event);
}
