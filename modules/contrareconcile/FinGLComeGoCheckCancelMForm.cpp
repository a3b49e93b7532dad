// The write-off undo dialog (see FinGLComeGoCheckCancelMForm.h).

#include "modules/contrareconcile/FinGLComeGoCheckCancelMForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Asks for the date from which write-offs are undone, and supplies both the confirmation text and
// the SQL batch for that date. The constructor presets the box with the session date, and the
// confirm button accepts only while Date() yields a valid date. The caller reads Date() after
// acceptance and hands it to the two static functions, Question first and then UndoCommand; the
// dialog itself runs no undo.
TFinGLComeGoCheckCancelMForm::TFinGLComeGoCheckCancelMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLComeGoCheckCancelMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    resize(320, 150);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 往来核销：取消"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont heading = title->font();
    heading.setBold(true);
    title->setFont(heading);
    layout->addWidget(title);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("取消核销日期"), this));
    edDate = new platform::ui::DateEdit(this);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->SetShowTime(false);
    edDate->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edDate->setMinimumWidth(120);
    row->addWidget(edDate);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    const ListFormBars::DialogButtons buttons =
        ListFormBars::AddDialogButtons(this, layout, QStringLiteral("确认(&O)"), QStringLiteral("取消(&C)"));
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &TQXBitBtn::OnClick, this, [this] { btnOkClick(); });
    connect(btnCancel, &TQXBitBtn::OnClick, this, [this] { reject(); });
    SetDate(QXDllExport::GetSysDate().Date());
}

QDate TFinGLComeGoCheckCancelMForm::Date() const
{
    try {
        const platform::Variant value = edDate->EditValue();
        // An empty box and a value that fails to convert both come back as an invalid QDate, so
        // callers need one isValid() test and no exception handling.
        return value.IsEmpty() ? QDate() : value.ToDateTime().Date();
    } catch (const std::exception&) {
        return QDate();
    }
}

void TFinGLComeGoCheckCancelMForm::SetDate(const QDate& date)
{
    // An invalid date empties the box, which Date() then reports as invalid again.
    edDate->SetEditValue(date.isValid() ? platform::Variant(platform::DateTime::FromDate(date)) : platform::Variant());
}

void TFinGLComeGoCheckCancelMForm::btnOkClick()
{
    // Without a usable date the click does nothing and the dialog stays open.
    if (Date().isValid())
        accept();
}

// The two trailing NULLs leave the id and the id list unset, so the date alone decides. An invalid
// date would format to empty text, so callers check it beforehand.
QString TFinGLComeGoCheckCancelMForm::UndoCommand(const QDate& date)
{
    // The routine takes the date, or a write-off id, or a list of ids; only the date here.
    return QStringLiteral("-- rights: 2041\nEXEC P0210191 ") +
           platform::sql::QuotedLiteral(date.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(", NULL, NULL");
}

QString TFinGLComeGoCheckCancelMForm::Question(const QDate& date)
{
    return QStringLiteral("是否取消 %1 及以后的全部往来核销？（包括所有科目和所有用户的核销记录）")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")));
}
