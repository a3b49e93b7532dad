/*
 * Builds one dialog for both kinds of message and runs it modally from two free functions that
 * differ only in the dialog class they name. The memo's visibility is the only record of whether
 * the dialog is folded; the caption, height and position follow from it on each click. The message
 * and detail are filled in after construction and before the dialog is shown.
 */
#include "modules/cashbank/DetailMessages.h"

#include "controls/widgets/QXCtrls.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>

TDetailMessageDialog::TDetailMessageDialog(Kind kind, QWidget* parent)
    : TQXCustomForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    const bool warning = kind == Kind::Warning;
    setWindowTitle(warning ? QStringLiteral("警告信息") : QStringLiteral("提示信息"));
    setObjectName(warning ? QStringLiteral("WarningExInfoFrom") : QStringLiteral("InformationExFrom"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setGeometry(11, 13, 22, 22);
    icon->setPixmap(style()
                        ->standardIcon(warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation)
                        .pixmap(22, 22));

    lbInfo = new QLabel(warning ? QStringLiteral("警告提示信息...") : QStringLiteral("提示信息..."), this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setGeometry(43, 14, 362, 59);
    lbInfo->setWordWrap(true);
    // Plain text keeps any markup characters in a message visible as they are, where the label
    // would otherwise guess the format.
    lbInfo->setTextFormat(Qt::PlainText);
    lbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnYes = new TQXBitBtn(this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->SetCaption(QStringLiteral("确定"));
    btnYes->SetModalResult(mrOk);
    btnYes->setDefault(true);
    btnYes->setGeometry(9, 79, 75, 25);

    QXBitBtn1 = new TQXBitBtn(this);
    QXBitBtn1->setObjectName(QStringLiteral("QXBitBtn1"));
    QXBitBtn1->SetCaption(QStringLiteral("显示详细"));
    QXBitBtn1->setGeometry(304, 79, 105, 25);
    connect(QXBitBtn1, &QPushButton::clicked, this, [this] { QXBitBtn1Click(); });

    edMemo = new QPlainTextEdit(this);
    edMemo->setObjectName(QStringLiteral("edMemo"));
    edMemo->setGeometry(8, 112, 401, 247);
    edMemo->setReadOnly(true);
    edMemo->hide();

    setFixedSize(420, FoldedHeight);
}

// The position is taken before the resize and the move is worked out from it. With the top at 300,
// unfolding puts it at 175 and the bottom goes from 445 to 579, leaving the window frame aside;
// folding adds the 125 back. A new height needs a matching Shift to keep the window about its
// middle.
void TDetailMessageDialog::QXBitBtn1Click()
{
    const QPoint at = pos();
    if (edMemo->isVisible()) {
        QXBitBtn1->SetCaption(QStringLiteral("显示详细"));
        edMemo->hide();
        setFixedSize(width(), FoldedHeight);
        move(at.x(), at.y() + Shift);
    } else {
        QXBitBtn1->SetCaption(QStringLiteral("隐藏详细"));
        edMemo->show();
        setFixedSize(width(), UnfoldedHeight);
        move(at.x(), at.y() - Shift);
    }
}

void TDetailMessageDialog::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    // Centred on the main window, which the dialog takes the focus from.
    if (QWidget* owner = parentWidget()) {
        const QRect r = owner->frameGeometry();
        // Half the dialog's own size is taken off the owner's centre, so for the folded 420 by 145
        // window that is 210 and 72 pixels. Without a parent the position is left alone.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    btnYes->setFocus();
}

namespace cashbank {

namespace {

template <class Dialog>
void Run(const QString& message, const QString& detail)
{
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits("QMainWindow")) {
            owner = w;
            break;
        }
    }
    // The parent owns the dialog too and may be destroyed while exec runs its event loop. The
    // QPointer is then null and the delete below does nothing, where a plain pointer would be
    // freed twice.
    QPointer<Dialog> dialog = new Dialog(owner ? owner : QApplication::activeWindow());
    dialog->AfterConstruction();
    dialog->lbInfo->setText(message);
    dialog->edMemo->setPlainText(detail);
    dialog->exec();
    delete dialog.data();
}

} // namespace

void ShowWarningDetail(const QString& message, const QString& detail)
{
    Run<TWarningExInfoFrom>(message, detail);
}

void ShowInformationDetail(const QString& message, const QString& detail)
{
    Run<TInformationExFrom>(message, detail);
}

} // namespace cashbank
