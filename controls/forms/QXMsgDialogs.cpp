#include "controls/forms/QXMsgDialogs.h"

#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

namespace {

constexpr int kIconSize = 32;
constexpr int kIconMargin = 16;
constexpr int kLabelTop = 14;
constexpr int kButtonTop = 78;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 15;

// Left of the first of count buttons centred in the dialog.
int FirstButtonLeft(int count)
{
    const int total = count * kButtonWidth + (count - 1) * kButtonGap;
    return (TQXMessageDialog::DesignWidth - total) / 2;
}

int ButtonLeft(int count, int index)
{
    return FirstButtonLeft(count) + index * (kButtonWidth + kButtonGap);
}

} // namespace

TQXMessageDialog::TQXMessageDialog(QWidget* parent, const QString& caption, const QString& labelText,
                                   int iconKind, bool iconRight, int labelWidth, bool labelGrows)
    : TQXCustomForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_labelGrows(labelGrows)
{
    setWindowTitle(caption);
    setFixedSize(DesignWidth, DesignHeight);

    m_panel = new TQXPanel(this);
    m_panel->setObjectName(QStringLiteral("pnlMain"));
    QXFrame::SetTag(m_panel, -1);
    m_panel->setGeometry(0, 0, DesignWidth, DesignHeight);
    TBorderShape* shape = m_panel->BorderShape();
    shape->SetBorderWidth(8);
    shape->SetFadeVale(1);
    shape->SetEdges({sdTop, sdBottom});
    shape->SetBorderStyle(qbsRaised);

    m_icon = new QLabel(m_panel);
    m_icon->setObjectName(QStringLiteral("imgIcon"));
    m_icon->setPixmap(style()->standardIcon(QStyle::StandardPixmap(iconKind)).pixmap(kIconSize, kIconSize));
    const int iconLeft = iconRight ? DesignWidth - kIconMargin - kIconSize : kIconMargin;
    m_icon->setGeometry(iconLeft, kIconMargin, kIconSize, kIconSize);

    lbInfo = new QLabel(labelText, m_panel);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setWordWrap(true);
    lbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbInfo->setTextFormat(Qt::PlainText);
    const int labelLeft = iconRight ? kIconMargin : DesignWidth - 8 - labelWidth;
    lbInfo->setGeometry(labelLeft, kLabelTop, labelWidth, LabelDesignHeight);
}

TQXBitBtn* TQXMessageDialog::AddButton(const QString& name, const QString& caption, int modalResult, int left)
{
    auto* button = new TQXBitBtn(m_panel);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetModalResult(modalResult);
    button->SetFlat(true);
    button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
    m_buttons.append(button);
    return button;
}

void TQXMessageDialog::FitToText()
{
    if (m_labelGrows)
        lbInfo->resize(lbInfo->width(), lbInfo->heightForWidth(lbInfo->width()));
    int grow = 0;
    if (lbInfo->height() >= 60)
        grow = lbInfo->height() - LabelDesignHeight;
    setFixedSize(DesignWidth, DesignHeight + grow);
    m_panel->setGeometry(0, 0, DesignWidth, DesignHeight + grow);
    for (TQXBitBtn* button : m_buttons)
        button->move(button->x(), kButtonTop + grow);
}

void TQXMessageDialog::showEvent(QShowEvent* event)
{
    AfterConstruction();
    FitToText();
    TQXCustomForm::showEvent(event);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible() && owner->isActiveWindow()) {
        activateWindow();
        setFocus();
    }
}

TErrorInfoFrom::TErrorInfoFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("错误信息"), QStringLiteral("错误提示信息..."),
                       QStyle::SP_MessageBoxCritical, false, 362, false)
{
    btnOk = AddButton(QStringLiteral("btnOk"), QStringLiteral("确定"), mrOk, ButtonLeft(1, 0));
}

void TErrorInfoFrom::DoKeyPress(QChar& key)
{
    TQXMessageDialog::DoKeyPress(key);
    if (key == u'\r') {
        key = QChar();
        done(mrOk);
    }
}

TWarningInfoFrom::TWarningInfoFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("警告信息"), QStringLiteral("警告提示信息..."),
                       QStyle::SP_MessageBoxWarning, false, 358, true)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("确定"), mrOk, ButtonLeft(1, 0));
    btnYes->SetDefault(true);
}

TInformationFrom::TInformationFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("提示信息"), QStringLiteral("提示信息..."),
                       QStyle::SP_MessageBoxInformation, false, 362, true)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("确定"), mrOk, ButtonLeft(1, 0));
    btnYes->SetDefault(true);
}

TAskDialogFrom::TAskDialogFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("询问信息"), QStringLiteral("询问信息..."),
                       QStyle::SP_MessageBoxQuestion, false, 362, false)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("是(&Y)"), mrOk, ButtonLeft(2, 0));
    btnYes->SetDefault(true);
    btNo = AddButton(QStringLiteral("btNo"), QStringLiteral("否(&N)"), mrCancel, ButtonLeft(2, 1));
    btNo->SetCancel(true);
}

TAskSaveFrom::TAskSaveFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("询问信息"), QStringLiteral("保存信息..."),
                       QStyle::SP_MessageBoxQuestion, true, 350, false)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("是(&Y)"), mrYes, ButtonLeft(3, 0));
    btnYes->SetDefault(true);
    btNo = AddButton(QStringLiteral("btNo"), QStringLiteral("否(&N)"), mrNo, ButtonLeft(3, 1));
    btnCancel = AddButton(QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"), mrCancel, ButtonLeft(3, 2));
    btnCancel->SetCancel(true);
}
