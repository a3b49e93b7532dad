#include "controls/forms/QXMsgDialogs.h"

#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kIconSize = 32;
constexpr int kMargin = 16;        // around the icon, the text and the buttons
constexpr int kTextGap = 12;       // between the icon and the text
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 15;
constexpr int kBottomMargin = 12;

} // namespace

TQXMessageDialog::TQXMessageDialog(QWidget* parent, const QString& caption, const QString& labelText,
                                   int iconKind, bool iconRight)
    : TQXCustomForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_iconRight(iconRight)
{
    setWindowTitle(caption);

    m_panel = new TQXPanel(this);
    m_panel->setObjectName(QStringLiteral("pnlMain"));
    QXFrame::SetTag(m_panel, -1);
    TBorderShape* shape = m_panel->BorderShape();
    shape->SetBorderWidth(8);
    shape->SetFadeVale(1);
    shape->SetEdges({sdTop, sdBottom});
    shape->SetBorderStyle(qbsRaised);

    m_icon = new QLabel(m_panel);
    m_icon->setObjectName(QStringLiteral("imgIcon"));
    m_icon->setPixmap(style()->standardIcon(QStyle::StandardPixmap(iconKind)).pixmap(kIconSize, kIconSize));

    lbInfo = new QLabel(labelText, m_panel);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setWordWrap(true);
    lbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbInfo->setTextFormat(Qt::PlainText);
    FitToText();
}

TQXBitBtn* TQXMessageDialog::AddButton(const QString& name, const QString& caption, int modalResult)
{
    auto* button = new TQXBitBtn(m_panel);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetModalResult(modalResult);
    button->SetFlat(true);
    button->resize(kButtonWidth, kButtonHeight);
    m_buttons.append(button);
    FitToText();
    return button;
}

void TQXMessageDialog::FitToText()
{
    // The widest line of the text, within the bounds; a few pixels spare so
    // that the label does not wrap a line the metrics say fits.
    const QFontMetrics metrics(lbInfo->font());
    int natural = 0;
    for (const QString& line : lbInfo->text().split(u'\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line) + 4);
    const int count = int(m_buttons.size());
    const int buttonsWidth = count * kButtonWidth + std::max(0, count - 1) * kButtonGap;
    const int side = kMargin + kIconSize + kTextGap + kMargin;
    const int width = std::max(side + std::clamp(natural, MinTextWidth, MaxTextWidth), buttonsWidth + 2 * kMargin);
    const int textWidth = width - side;
    const int textHeight = std::max(lbInfo->heightForWidth(textWidth), metrics.height());
    const int rowHeight = std::max(textHeight, kIconSize);
    // A text lower than the icon is centred on it; a taller one starts at its top.
    const int textTop = kMargin + (rowHeight - textHeight) / 2;
    const int textLeft = m_iconRight ? kMargin : kMargin + kIconSize + kTextGap;
    const int iconLeft = m_iconRight ? width - kMargin - kIconSize : kMargin;
    const int buttonTop = kMargin + rowHeight + kMargin;
    const int height = buttonTop + kButtonHeight + kBottomMargin;

    setFixedSize(width, height);
    m_panel->setGeometry(0, 0, width, height);
    m_icon->setGeometry(iconLeft, kMargin, kIconSize, kIconSize);
    lbInfo->setGeometry(textLeft, textTop, textWidth, textHeight);
    int left = (width - buttonsWidth) / 2;
    for (TQXBitBtn* button : std::as_const(m_buttons)) {
        button->setGeometry(left, buttonTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kButtonGap;
    }
}

// Sized before QDialog places the dialog over its owner, so that the
// placement centres the final size.
void TQXMessageDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        AfterConstruction();
        FitToText();
    }
    TQXCustomForm::setVisible(visible);
}

// The keyboard focus is the default button's (the first button where none
// is the default), so that the first Enter answers the dialog: focus on the
// dialog itself would make that Enter a Tab to the first button. The
// dialog is made the active window when its owner is the active one.
void TQXMessageDialog::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    if (TQXBitBtn* button = FocusButton())
        button->setFocus(Qt::ActiveWindowFocusReason);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible() && owner->isActiveWindow()) {
        activateWindow();
        raise();
    }
}

TQXBitBtn* TQXMessageDialog::FocusButton() const
{
    for (TQXBitBtn* button : m_buttons) {
        if (button->isDefault())
            return button;
    }
    return m_buttons.isEmpty() ? nullptr : m_buttons.first();
}

TErrorInfoFrom::TErrorInfoFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("错误信息"), QStringLiteral("错误提示信息..."),
                       QStyle::SP_MessageBoxCritical, false)
{
    btnOk = AddButton(QStringLiteral("btnOk"), QStringLiteral("确定"), mrOk);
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
                       QStyle::SP_MessageBoxWarning, false)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("确定"), mrOk);
    btnYes->SetDefault(true);
}

TInformationFrom::TInformationFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("提示信息"), QStringLiteral("提示信息..."),
                       QStyle::SP_MessageBoxInformation, false)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("确定"), mrOk);
    btnYes->SetDefault(true);
}

TAskDialogFrom::TAskDialogFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("询问信息"), QStringLiteral("询问信息..."),
                       QStyle::SP_MessageBoxQuestion, false)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("是(&Y)"), mrOk);
    btnYes->SetDefault(true);
    btNo = AddButton(QStringLiteral("btNo"), QStringLiteral("否(&N)"), mrCancel);
    btNo->SetCancel(true);
}

TAskSaveFrom::TAskSaveFrom(QWidget* parent)
    : TQXMessageDialog(parent, QStringLiteral("询问信息"), QStringLiteral("保存信息..."),
                       QStyle::SP_MessageBoxQuestion, true)
{
    btnYes = AddButton(QStringLiteral("btnYes"), QStringLiteral("是(&Y)"), mrYes);
    btnYes->SetDefault(true);
    btNo = AddButton(QStringLiteral("btNo"), QStringLiteral("否(&N)"), mrNo);
    btnCancel = AddButton(QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"), mrCancel);
    btnCancel->SetCancel(true);
}
