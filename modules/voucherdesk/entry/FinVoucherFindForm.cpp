/*
 * Builds the finder's columns, its status, sort and number controls, and the SQL conditions they
 * stand for. A click goes through a handler into m_choices; ChoicesChanged then redraws the
 * controls and loads, and LoadData turns m_choices into the fixed condition and the order before
 * the base loads. The search box and the number box both write ExtraWhereText, so the later search
 * replaces the earlier one. While ShowChoices sets the controls itself, m_applying is true and the
 * status and sort handlers do nothing.
 */
#include "modules/voucherdesk/entry/FinVoucherFindForm.h"

#include "client/ShellText.h"
#include "controls/QXUtils.h"
#include "framework/common/VoucherNumberRule.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

using ShellText::Quoted;

// The status groups of the popup panel: caption, the three choices and the
// conditions of the first two ("全部" adds none).
struct StatusGroup {
    const char* caption;
    // Indexed by Choice: Not, Done, All. The index is also the radio's id in its button group.
    const char* choices[3];
    // Begins with " AND", because StatusCondition appends it directly to what it already has. All
    // has no entry, so index 2 must not be read here.
    const char* conditions[2];
};

// The row order is the group number used by ChoiceOf, m_groups and the panel's columns; a row
// moved here must move in ChoiceOf too. ISNULL makes a null tag count as not done. For approval
// and review the "not done" condition also leaves out vouchers whose AutoTag is 'Y'; the other
// choices do not look at AutoTag.
const StatusGroup kGroups[4] = {
    {"审核", {"未审核", "已审核", "全部"},
     {" AND ISNULL(ApproveTag,0) = 0 AND ISNULL(AutoTag,'N') <> 'Y'", " AND ISNULL(ApproveTag,0) = 1 "}},
    {"复核", {"未复核", "已复核", "全部"},
     {" AND ISNULL(CheckTag,0) = 0 AND ISNULL(AutoTag,'N') <> 'Y'", " AND ISNULL(CheckTag,0) = 1 "}},
    // CashierID holds the cashier's employee id as text; empty or "0" is
    // not signed. Only vouchers with a line on a cash or bank account wait
    // for a signature.
    {"出纳签字", {"未签字", "已签字", "全部"},
     {" AND ISNULL(CashierID,'') IN ('', '0') AND DocEntry IN (SELECT L.DocEntry FROM T0210120 L WHERE L.ItAcctID IN "
      "(SELECT A.AcctID FROM T0102010 A WHERE A.IsCash = 1 OR A.IsBank = 1))",
      " AND ISNULL(CashierID,'') NOT IN ('', '0') "}},
    {"登帐", {"未登帐", "已登帐", "全部"}, {" AND ISNULL(DueTag,0) = 0 ", " AND ISNULL(DueTag,0) = 1 "}},
};

// Returns a reference so that a handler can store through it. It needs a Choices it may change,
// which is why the readers below work on a local copy. The group must be 0 to 3.
int& ChoiceOf(TFinVoucherFindForm::Choices& c, int group)
{
    int* groups[4] = {&c.approval, &c.review, &c.cashier, &c.posting};
    return *groups[group];
}

} // namespace

QString TFinVoucherFindForm::DigitsOnlyTest(const QString& field) { return VoucherNumberRule::WholeNumberTest(field); }

// The base's constructor has to come first, since the body extends the grid view and the top row
// at once. ShowChoices comes last because it sets the radios, edCheck and the sort controls, which
// must all exist by then.
TFinVoucherFindForm::TFinVoucherFindForm(QWidget* parent)
    : TFinFindForm(QStringLiteral("FinVoucherFindForm"), QStringLiteral(" 记账凭证"), QStringLiteral("QX_FINDocVoucher"),
                   {{"ApproveTag", QStringLiteral("审"), 24, true},
                    {"CheckTag", QStringLiteral("复"), 24, true},
                    {"DueTag", QStringLiteral("登"), 24, true},
                    {"DocSNum", QStringLiteral("字号"), 80, true},
                    {"DocDate", QStringLiteral("日期"), 80, true},
                    {"JrnlMemo", QStringLiteral("摘要"), 200, true},
                    {"DocDebit", QStringLiteral("金额"), 100, true},
                    {"RefInfo1", QStringLiteral("参考信息 1"), 90, true},
                    {"RefInfo2", QStringLiteral("参考信息 2"), 90, true},
                    {"Handler", QStringLiteral("经办人"), 60, true},
                    {"Maker", QStringLiteral("制单人"), 60, true},
                    {"StatusDesc", QStringLiteral("状态"), 60, true},
                    {"DocEntry", QStringLiteral("DocEntry"), 60, false},
                    {"Printed", QStringLiteral("打印"), 40, false},
                    {"PeriodCode", QStringLiteral("期间"), 60, false},
                    {"FormatStr", QStringLiteral("FormatStr"), 60, false},
                    {"ObjName", QStringLiteral("原始凭证"), 80, false},
                    {"BaseRef", QStringLiteral("原始凭证编号"), 80, false}},
                   parent)
{
    // These names must stay in the column list above, since the columns found are used directly.
    for (const char* flag : {"ApproveTag", "CheckTag", "DueTag", "Printed"}) {
        platform::ui::GridColumn* column = tvData->ColumnByFieldName(QLatin1String(flag));
        column->SetEditorKind(platform::ui::EditorKind::CheckBox);
        column->SetAlignment(Qt::AlignHCenter);
    }
    platform::ui::GridColumn* amount = tvData->ColumnByFieldName(QStringLiteral("DocDebit"));
    amount->SetDisplayFormat(UnsignedAmountFormat());
    amount->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // One style object serves all negative amounts; the form is its parent and deletes it.
    m_negativeStyle = new platform::ui::GridStyle(this);
    m_negativeStyle->SetTextColor(Qt::red);
    // Null leaves a cell with the grid's usual style. The amount is asked for by row, as the
    // painted row need not be the current record: -120.00 turns red, 0 does not.
    tvData->OnGetContentStyle = [this, amount](int row, const platform::ui::GridColumn* column) -> platform::ui::GridStyle* {
        if (column != amount || !cdsData->Active())
            return nullptr;
        const platform::Field* f = cdsData->FindField(QStringLiteral("DocDebit"));
        return f && cdsData->ValueAt(row, f->Index()).ToDouble() < 0 ? m_negativeStyle : nullptr;
    };

    // The status choices, the sort choices and the number box in the top
    // row, between the title and the search box.
    auto* checkLabel = new QLabel(QStringLiteral("状态"), this);
    edCheck = new platform::ui::PopupEdit(this);
    edCheck->setObjectName(QStringLiteral("edCheck"));
    // The status text is composed in the popup: typed never, dropped down always.
    edCheck->SetTextReadOnly(true);
    edCheck->setFixedWidth(150);
    plCheck = new QWidget(this);
    plCheck->setObjectName(QStringLiteral("plCheck"));
    auto* panel = new QGridLayout(plCheck);
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(kGroups[g].caption), plCheck);
        auto* column = new QVBoxLayout(box);
        // A separate button group for each status makes its three radios exclude one another
        // without touching the other statuses.
        m_groups[g] = new QButtonGroup(this);
        for (int c = 0; c < 3; ++c) {
            auto* radio = new QRadioButton(QString::fromUtf8(kGroups[g].choices[c]), box);
            radio->setObjectName(QStringLiteral("rbCheck%1%2").arg(g).arg(c));
            m_groups[g]->addButton(radio, c);
            column->addWidget(radio);
        }
        panel->addWidget(box, 0, g);
        // A change of choice fires idToggled twice, for the radio going off and for the one going
        // on. Dropping the first keeps one click to one load.
        connect(m_groups[g], &QButtonGroup::idToggled, this, [this, g](int id, bool on) {
            if (!on || m_applying)
                return;
            ChoiceOf(m_choices, g) = id;
            ChoicesChanged();
        });
    }
    // Hidden before edCheck takes it over; as a plain child it would otherwise appear together
    // with the form.
    plCheck->hide();
    edCheck->SetPopupControl(plCheck);
    // The positions count from the title at 0 and rise with each insert up to edNum at 7. A
    // control added in between shifts the numbers after it.
    top->insertWidget(1, checkLabel);
    top->insertWidget(2, edCheck);

    rbSortSerial = new QRadioButton(QStringLiteral("按序号排序"), this);
    rbSortSerial->setObjectName(QStringLiteral("rbSortSerial"));
    rbSortWord = new QRadioButton(QStringLiteral("按凭证字排序"), this);
    rbSortWord->setObjectName(QStringLiteral("rbSortWord"));
    ckDescending = new QCheckBox(QStringLiteral("降序排列"), this);
    ckDescending->setObjectName(QStringLiteral("ckDescending"));
    auto* sort = new QButtonGroup(this);
    sort->addButton(rbSortSerial);
    sort->addButton(rbSortWord);
    // Listening to one of the two sort radios is enough: choosing rbSortWord switches rbSortSerial
    // off, which arrives here with on false.
    connect(rbSortSerial, &QRadioButton::toggled, this, [this](bool on) {
        if (m_applying || on == m_choices.bySerial)
            return;
        m_choices.bySerial = on;
        ChoicesChanged();
    });
    connect(ckDescending, &QCheckBox::toggled, this, [this](bool on) {
        if (m_applying)
            return;
        m_choices.descending = on;
        ChoicesChanged();
    });
    top->insertWidget(3, rbSortSerial);
    top->insertWidget(4, rbSortWord);
    top->insertWidget(5, ckDescending);

    auto* numLabel = new QLabel(QStringLiteral("凭证号"), this);
    edNum = new QLineEdit(this);
    edNum->setObjectName(QStringLiteral("edNum"));
    edNum->setToolTip(QStringLiteral("指定需要查询的开始凭证号"));
    // Up to nine digits: every such number is a stored int.
    edNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edNum));
    edNum->setFixedWidth(70);
    numLabel->setBuddy(edNum);
    top->insertWidget(6, numLabel);
    top->insertWidget(7, edNum);
    // Return fires returnPressed and then editingFinished. Clearing the modified flag before the
    // search makes the second handler stop, so the list is loaded once; this also holds if the
    // load takes the focus away.
    connect(edNum, &QLineEdit::returnPressed, this, [this] {
        edNum->setModified(false);
        Run([this] { SearchNumber(); });
    });
    // Leaving the box searches only after typing, so tabbing through it does not reload the list.
    connect(edNum, &QLineEdit::editingFinished, this, [this] {
        if (!edNum->isModified())
            return;
        edNum->setModified(false);
        Run([this] { SearchNumber(); });
    });
    resize(1000, 480);
    ShowChoices();
}

TFinVoucherFindForm::~TFinVoucherFindForm()
{
    // The callback holds this, while the grid view belongs to the base and outlives this part of
    // the object. It is cut off here so that no late paint calls into it.
    tvData->OnGetContentStyle = nullptr;
}

// The default choices, where posting alone is Not, give "1=1 AND ISNULL(DueTag,0) = 0 ".
QString TFinVoucherFindForm::StatusCondition(const Choices& choices)
{
    QString condition = QStringLiteral("1=1");
    Choices c = choices;
    for (int g = 0; g < 4; ++g) {
        const int choice = ChoiceOf(c, g);
        // All adds nothing, and neither does a value outside the enum, so conditions is never read
        // past its two entries.
        if (choice == Not || choice == Done)
            condition += QLatin1String(kGroups[g].conditions[choice]);
    }
    return condition;
}

// Both orders start with the period, so vouchers of different periods do not mix.
QString TFinVoucherFindForm::OrderOf(const Choices& choices)
{
    const QStringList keys = choices.bySerial
                                 ? QStringList{QStringLiteral("PeriodID"), QStringLiteral("DocIndex"), QStringLiteral("DocDate"),
                                               QStringLiteral("DocEntry"), QStringLiteral("NumCa"), QStringLiteral("DocNum")}
                                 : QStringList{QStringLiteral("PeriodID"), QStringLiteral("DocSNum"), QStringLiteral("DocEntry")};
    if (!choices.descending)
        return keys.join(QStringLiteral(", "));
    // In SQL, DESC applies to one key, so it has to follow each of them: the join puts it between
    // the keys and the last one is added by hand, as in "PeriodID DESC, DocSNum DESC, DocEntry
    // DESC".
    return keys.join(QStringLiteral(" DESC, ")) + QStringLiteral(" DESC");
}

QString TFinVoucherFindForm::SearchCondition(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // A text that reads as a date is searched as a date alone; the keyword fields are then not
    // looked at.
    if (const std::optional<platform::DateTime> date = QXUtils::TryParseSystemDate(text)) {
        // The whole day, as ISO literals.
        const QDate day = date->Date();
        // The end is the next day and excluded, so a DocDate with a time of day is still found:
        // 2024-03-31 gives >= '2024-03-31' and < '2024-04-01'.
        return QStringLiteral("DocDate >= '%1' AND DocDate < '%2'")
            .arg(day.toString(QStringLiteral("yyyy-MM-dd")), day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    }
    // The wildcards are added before quoting, so that they end up inside the literal.
    const QString begins = Quoted(text + u'%');
    const QString equals = Quoted(text);
    const QString contains = Quoted(u'%' + text + u'%');
    QStringList parts;
    // Voucher numbers match from their beginning, the codes and names below as a whole, and the
    // memo and status text anywhere. One matching field is enough.
    for (const char* field : {"DocSNum", "BaseRef"})
        parts << QLatin1String(field) + QStringLiteral(" LIKE ") + begins;
    for (const char* field : {"ObjName", "RefInfo1", "RefInfo2", "DocStatus", "PeriodCode", "Handler", "Maker",
                              "CashierName", "PurseBearer", "Ratifier"})
        parts << QLatin1String(field) + QStringLiteral(" = ") + equals;
    for (const char* field : {"JrnlMemo", "StatusDesc"})
        parts << QLatin1String(field) + QStringLiteral(" LIKE ") + contains;
    return parts.join(QStringLiteral(" OR "));
}

// A lower bound, not an exact match: "12" lists number 12 and those above it.
QString TFinVoucherFindForm::NumberCondition(const QString& digits)
{
    if (digits.isEmpty())
        return QString();
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    // Text that is no number, or too large for the type, gives an empty list instead of a failing
    // statement. Past this point n is at least 0, which keeps the -1 of the ELSE branch below the
    // bound.
    if (!ok || n < 0)
        return QStringLiteral("1=0");
    // A number that is not all digits never matches, and is never cast.
    return QStringLiteral("CASE WHEN %1 THEN CAST(DocNum AS int) ELSE -1 END >= %2")
        .arg(DigitsOnlyTest(QStringLiteral("DocNum")))
        .arg(n);
}

// Shows the choices without loading; they take effect on the list at the next LoadData.
void TFinVoucherFindForm::SetChoices(const Choices& choices)
{
    m_choices = choices;
    ShowChoices();
}

void TFinVoucherFindForm::ShowChoices()
{
    // setChecked fires the same signals as a click. Without this flag the handlers would write
    // into m_choices halfway through and start loads of their own.
    m_applying = true;
    Choices c = m_choices;
    QStringList shown;
    for (int g = 0; g < 4; ++g) {
        const int choice = ChoiceOf(c, g);
        if (QAbstractButton* b = m_groups[g]->button(choice))
            b->setChecked(true);
        // Groups at All stay out of the text: the defaults show "未登帐" alone, and four times All
        // shows "全部".
        if (choice != All)
            shown << QString::fromUtf8(kGroups[g].choices[choice]);
    }
    edCheck->SetEditValue(platform::Variant(shown.isEmpty() ? QStringLiteral("全部") : shown.join(QStringLiteral("，"))));
    (m_choices.bySerial ? rbSortSerial : rbSortWord)->setChecked(true);
    ckDescending->setChecked(m_choices.descending);
    m_applying = false;
}

void TFinVoucherFindForm::ChoicesChanged()
{
    ShowChoices();
    Run([this] { LoadData(true); });
}

// The condition and the order must be set before the base loads with them. The text hooks need an
// open dataset, so they follow the load and are set again after each one.
void TFinVoucherFindForm::LoadData(bool reload)
{
    SetFixedWhere(StatusCondition(m_choices));
    OrderText = OrderOf(m_choices);
    TFinFindForm::LoadData(reload);
    HookFieldTexts();
}

void TFinVoucherFindForm::HookFieldTexts()
{
    if (!cdsData->Active())
        return;
    const std::pair<const char*, const char*> fallbacks[] = {{"RefInfo1", "ObjName"}, {"RefInfo2", "BaseRef"}};
    for (const auto& [shown, other] : fallbacks) {
        platform::Field* f = cdsData->FindField(QLatin1String(shown));
        if (!f || !cdsData->FindField(QLatin1String(other)))
            continue;
        const QString otherName = QLatin1String(other);
        // Only the display text falls back; the field's value and its edit text stay empty. The
        // other field's name is captured by value because the hook outlives this loop.
        f->OnGetText = [otherName](platform::Field& field, QString& text, bool displayText) {
            text = field.AsString();
            if (displayText && text.isEmpty())
                text = field.DataSet()->FieldByName(otherName).AsString();
        };
    }
}

void TFinVoucherFindForm::Search()
{
    const QString text = edValue->text();
    // An empty box still goes on while a condition is in force, so that clearing the box brings
    // the full list back.
    if (text.isEmpty() && ExtraWhereText.isEmpty())
        return;
    ExtraWhereText = SearchCondition(text);
    LoadData(true);
}

void TFinVoucherFindForm::SearchNumber()
{
    const QString digits = edNum->text().trimmed();
    // As in Search, an empty box removes the condition in force, including one that came from the
    // search box.
    if (digits.isEmpty() && ExtraWhereText.isEmpty())
        return;
    ExtraWhereText = NumberCondition(digits);
    LoadData(true);
}
