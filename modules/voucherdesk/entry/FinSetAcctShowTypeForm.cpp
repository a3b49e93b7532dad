// TFinSetAcctShowTypeForm: the voucher entry display options.

#include "modules/voucherdesk/entry/FinSetAcctShowTypeForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Confirm accepts a minimum width from 870 and a maximum width up to 1920. An empty or zero field
// becomes 1024 for the minimum and 1920 for the maximum.
constexpr int kMinWidthLimit = 870;
constexpr int kMaxWidthLimit = 1920;
constexpr int kEmptyMinWidth = 1024;
constexpr int kOptionLength = 30;

// Positions (1-based) of ck1 .. ck8: 20 + the box's number.
constexpr int kOptionBase = 20;

QCheckBox* MakeBox(QWidget* parent, const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Builds the option groups, links the dependent boxes and ends with LoadValues, which needs every
// control to exist.
TFinSetAcctShowTypeForm::TFinSetAcctShowTypeForm(QWidget* parent) : TChildDialogForm(parent)
{
    setWindowTitle(QStringLiteral("选项"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("凭证录入选项：设置"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* showGroup = new QGroupBox(QStringLiteral("凭证中会计科目显示方式："), this);
    auto* showRow = new QHBoxLayout(showGroup);
    rb1 = new QRadioButton(QStringLiteral("科目代码"), showGroup);
    rb2 = new QRadioButton(QStringLiteral("科目名称"), showGroup);
    rb3 = new QRadioButton(QStringLiteral("科目代码 + 科目名称"), showGroup);
    rb4 = new QRadioButton(QStringLiteral("分录描述"), showGroup);
    int n = 1;
    for (QRadioButton* rb : {rb1, rb2, rb3, rb4}) {
        rb->setObjectName(QStringLiteral("rb%1").arg(n++));
        showRow->addWidget(rb);
    }
    // Stays checked when the stored show type is none of 1 to 4, which agrees with Confirm, where
    // 2 is the value left over.
    rb2->setChecked(true);
    layout->addWidget(showGroup);

    auto* copyGroup = new QGroupBox(QStringLiteral("新增分录自动携带上条分录信息："), this);
    auto* copyGrid = new QGridLayout(copyGroup);
    // The order is part of the stored format: the caption at index i belongs to position i + 1 of
    // the option text, so reordering would change what saved settings mean. Index 7 ("原币") is
    // position 8 and sits in row 1, column 2 of the grid.
    const char16_t* copyCaptions[] = {u"摘要", u"科目", u"辅助核算项", u"结算方式", u"结算日期",
                                      u"结算票号", u"数量", u"原币", u"本币", u"汇率"};
    for (int i = 0; i < 10; ++i) {
        ckItemCopy[i] = MakeBox(copyGroup, QString::fromUtf16(copyCaptions[i]), QStringLiteral("ckItemCopy%1").arg(i + 1));
        copyGrid->addWidget(ckItemCopy[i], i / 5, i % 5);
    }
    layout->addWidget(copyGroup);

    const char16_t* optionCaptions[] = {u"新增分录自动平衡",         u"辅助核算项科目弹出编辑窗口",
                                        u"保存凭证后自动添加新凭证", u"分录平衡时自动保存",
                                        u"状态栏显示本期分录余额",   u"新增凭证时取系统日期",
                                        u"编辑框居中显示",           u"审核凭证后自动显示下张凭证"};
    // Created in stored order, whichever group shows them: ck[0] is ck1 at position 21, ck[7] is
    // ck8 at position 28. The groups below only rearrange them on screen.
    for (int i = 0; i < 8; ++i)
        ck[i] = MakeBox(this, QString::fromUtf16(optionCaptions[i]), QStringLiteral("ck%1").arg(i + 1));
    // ck4 and ck5 are kept, not shown: their positions go back unchanged.
    ck[3]->setVisible(false);
    ck[4]->setVisible(false);

    auto* newGroup = new QGroupBox(QStringLiteral("新增选项："), this);
    auto* newRow = new QHBoxLayout(newGroup);
    ck[0]->setParent(newGroup);
    ck[5]->setParent(newGroup);
    newRow->addWidget(ck[0]);
    newRow->addWidget(ck[5]);
    newRow->addStretch(1);
    layout->addWidget(newGroup);

    auto* editGroup = new QGroupBox(QStringLiteral("凭证编辑控制选项："), this);
    auto* editRow = new QVBoxLayout(editGroup);
    // Indexes count from 0, so these are ck2, ck3 and ck8.
    for (int i : {1, 2, 7}) {
        ck[i]->setParent(editGroup);
        editRow->addWidget(ck[i]);
    }
    layout->addWidget(editGroup);

    auto* sizeGroup = new QGroupBox(QStringLiteral("编辑框显示选项："), this);
    auto* sizeRow = new QHBoxLayout(sizeGroup);
    ck[6]->setParent(sizeGroup);
    sizeRow->addWidget(ck[6]);
    sizeRow->addSpacing(16);
    const auto widthField = [sizeGroup, sizeRow](const QString& caption, const char* name, const QString& hint) {
        sizeRow->addWidget(new QLabel(caption, sizeGroup));
        auto* edit = new QLineEdit(sizeGroup);
        edit->setObjectName(QLatin1String(name));
        edit->setToolTip(hint);
        // Keeps the input to whole numbers of at most five digits. The real limits are checked in
        // Confirm, since a value such as 870 passes through 8 and 87 while being typed.
        edit->setValidator(new QIntValidator(0, 99999, edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(64);
        sizeRow->addWidget(edit);
        return edit;
    };
    edMinWidth = widthField(QStringLiteral("最小宽度"), "edMinWidth", QStringLiteral("编辑框最小宽度必须大于等于 870"));
    edMaxWidth = widthField(QStringLiteral("最大宽度"), "edMaxWidth", QStringLiteral("编辑框最大宽度必须小于等于 1300"));
    sizeRow->addStretch(1);
    layout->addWidget(sizeGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new TQXBitBtn(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->SetCaption(QStringLiteral("确认"));
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

    // "原币" takes "本币" and "汇率" with it; without either it goes.
    connect(ckItemCopy[7], &QCheckBox::toggled, this, [this](bool on) {
        // Switching "原币" off leaves the other two as they are.
        if (on) {
            ckItemCopy[8]->setChecked(true);
            ckItemCopy[9]->setChecked(true);
        }
    });
    for (int i : {8, 9}) {
        connect(ckItemCopy[i], &QCheckBox::toggled, this, [this](bool on) {
            // Clearing "原币" from here calls its own handler with on = false, which does nothing,
            // so the links cannot run in a circle.
            if (!on)
                ckItemCopy[7]->setChecked(false);
        });
    }
    LoadValues();
}

TFinSetAcctShowTypeForm::~TFinSetAcctShowTypeForm() = default;

// Writes the values in memory into the controls. It reads QXFrame's variables and not the settings
// key, so it also shows values that could not be written to the key.
void TFinSetAcctShowTypeForm::LoadValues()
{
    edMinWidth->setText(QString::number(QXFrame::CFormMinWidth));
    edMaxWidth->setText(QString::number(QXFrame::CFormMaxWidth));
    switch (QXFrame::CAcctShowType) {
    case 1: rb1->setChecked(true); break;
    case 2: rb2->setChecked(true); break;
    case 3: rb3->setChecked(true); break;
    case 4: rb4->setChecked(true); break;
    // An unknown show type changes no radio button.
    default: break;
    }
    const QString& option = QXFrame::CAcctEnterOption;
    // Positions count from 1, hence the - 1. A position past the end of a short or empty text
    // counts as off, so an option text of 10 characters leaves ck1 to ck8 unchecked.
    const auto on = [&option](int position) { return position <= option.size() && option[position - 1] == u'1'; };
    // Set without the linked boxes reacting: the stored text is shown as it is.
    for (int i = 0; i < 10; ++i) {
        // With signals on, a stored "原币" on and "本币" off would not survive: setting "本币" to off
        // would clear "原币" again.
        const QSignalBlocker block(ckItemCopy[i]);
        ckItemCopy[i]->setChecked(on(i + 1));
    }
    for (int i = 0; i < 8; ++i)
        ck[i]->setChecked(on(kOptionBase + i + 1));
}

// The counterpart of LoadValues: the lengths 10 + 10 + 8 + 2 add up to kOptionLength, 30. The
// hidden boxes ck4 and ck5 are read like the others, which is how their stored positions survive a
// save.
QString TFinSetAcctShowTypeForm::OptionText() const
{
    QString text;
    text.reserve(kOptionLength);
    for (const QCheckBox* box : ckItemCopy)
        text += box->isChecked() ? u'1' : u'0';
    // These ten characters keep ck1 at position 21; kOptionBase in LoadValues relies on that.
    text += QString(10, u'0');
    for (const QCheckBox* box : ck)
        text += box->isChecked() ? u'1' : u'0';
    text += QStringLiteral("00");
    return text;
}

bool TFinSetAcctShowTypeForm::ReadWidth(const QString& text, int fallback, int& value)
{
    const QString t = text.trimmed();
    // toLongLong also gives 0 for text it cannot read as a number, so such text takes the fallback
    // too.
    if (t.isEmpty() || t.toLongLong() == 0) {
        value = fallback;
        return true;
    }
    bool ok = false;
    // Fails for a number that fits a long long but not an int, such as 3000000000; value is then
    // -1 and the caller shows its message.
    const int v = t.toInt(&ok);
    value = ok ? v : -1;
    return ok;
}

// Both widths are checked before anything is stored, so a refused maximum does not leave a new
// minimum behind. A refusal puts the focus in the field concerned.
void TFinSetAcctShowTypeForm::Confirm()
{
    int minWidth = 0;
    if (!ReadWidth(edMinWidth->text(), kEmptyMinWidth, minWidth) || minWidth < kMinWidthLimit) {
        QXUtils::ShowWarningInfo(QStringLiteral("编辑框最小宽度必须大于等于 870"));
        edMinWidth->setFocus();
        return;
    }
    int maxWidth = 0;
    // ReadWidth lets a negative number through, hence the separate test below zero.
    if (!ReadWidth(edMaxWidth->text(), kMaxWidthLimit, maxWidth) || maxWidth > kMaxWidthLimit || maxWidth < 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("编辑框最大宽度必须小于等于 1920"));
        edMaxWidth->setFocus();
        return;
    }
    // "科目名称" (2) is the remaining case and needs no test of its own.
    const int showType = rb1->isChecked() ? 1 : rb3->isChecked() ? 3 : rb4->isChecked() ? 4 : 2;
    // Memory is updated before the key is written, so the new values apply in this run even if the
    // write fails.
    QXFrame::CFormMinWidth = minWidth;
    QXFrame::CFormMaxWidth = maxWidth;
    QXFrame::CAcctShowType = showType;
    QXFrame::CAcctEnterOption = OptionText();
    try {
        platform::Settings key(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
        key.WriteInteger(QStringLiteral("CFormMinWidth"), minWidth);
        key.WriteInteger(QStringLiteral("CFormMaxWidth"), maxWidth);
        key.WriteInteger(QStringLiteral("CAcctShowType"), showType);
        key.WriteString(QStringLiteral("CAcctEnterOption"), QXFrame::CAcctEnterOption);
        key.Flush();
    } catch (const platform::IoError&) {
        // The key could not be written: the values in memory hold for this run.
    }
    // Reached after a failed write as well: the dialog still closes with OK.
    accept();
}
