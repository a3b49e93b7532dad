/*
 * Lets the user pick one of four row orders and two balance-side filters, and translates between
 * that choice and the table's second sort text. A caller loads the present state with Preselect,
 * runs ShowModal and, after an accepted result, reads Chosen and the two check boxes. SortText
 * writes the text of an order and SortOf reads it back, so both must change together when an order
 * is added or its text altered.
 */
#include "modules/balancegrids/FinGLItemBalanceSortForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The label starts from its own font and only gains weight, so family and size stay those of the
// dialog. The parent widget owns it.
QLabel* BoldLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TFinGLItemBalanceSortForm::TFinGLItemBalanceSortForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("FinGLItemBalanceSortForm"));
    setWindowTitle(QStringLiteral("排序方式"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    lbSort = BoldLabel(this, QStringLiteral("排序方式："), QStringLiteral("lbSort"));
    layout->addWidget(lbSort);
    auto* sorts = new QHBoxLayout;
    sorts->setContentsMargins(16, 0, 0, 0);
    auto radio = [&](const QString& text, const QString& name) {
        // All four buttons have the dialog as parent, and Qt makes radio buttons of one parent
        // exclude each other, so no button group is needed.
        auto* rb = new QRadioButton(text, this);
        rb->setObjectName(name);
        sorts->addWidget(rb);
        return rb;
    };
    rb1 = radio(QStringLiteral("核算项目代码"), QStringLiteral("rb1"));
    rb2 = radio(QStringLiteral("期末余额"), QStringLiteral("rb2"));
    rb3 = radio(QStringLiteral("本期借方发生额"), QStringLiteral("rb3"));
    rb4 = radio(QStringLiteral("本期贷方发生额"), QStringLiteral("rb4"));
    rb1->setChecked(true);
    sorts->addStretch(1);
    layout->addLayout(sorts);

    lbFilter = BoldLabel(this, QStringLiteral("筛选记录："), QStringLiteral("lbFilter"));
    layout->addWidget(lbFilter);
    auto* filters = new QHBoxLayout;
    filters->setContentsMargins(16, 0, 0, 0);
    ck1 = new QCheckBox(QStringLiteral("不显示借方余额"), this);
    ck1->setObjectName(QStringLiteral("ck1"));
    ck2 = new QCheckBox(QStringLiteral("不显示贷方余额"), this);
    ck2->setObjectName(QStringLiteral("ck2"));
    filters->addWidget(ck1);
    filters->addWidget(ck2);
    filters->addStretch(1);
    layout->addLayout(filters);

    glqueryframes::AddDialogButtons(this, layout, btnOk, btnCancel, [this] { btnOkClick(); }, [this] { btnCancelClick(); });
    setFixedSize(440, 150);
}

int TFinGLItemBalanceSortForm::ShowModal()
{
    return glqueryframes::ShowCentredModal(*this);
}

// Checking one button clears the other three, so only the matching one is set. Both filters are
// written every time, which removes ticks left from an earlier showing.
void TFinGLItemBalanceSortForm::Preselect(const QString& secondSort, bool notDebit, bool notCredit)
{
    switch (SortOf(secondSort)) {
    case Sort::Balance:
        rb2->setChecked(true);
        break;
    case Sort::Debit:
        rb3->setChecked(true);
        break;
    case Sort::Credit:
        rb4->setChecked(true);
        break;
    case Sort::ItemCode:
        rb1->setChecked(true);
        break;
    }
    ck1->setChecked(notDebit);
    ck2->setChecked(notCredit);
}

TFinGLItemBalanceSortForm::Sort TFinGLItemBalanceSortForm::Chosen() const
{
    if (rb2->isChecked())
        return Sort::Balance;
    if (rb3->isChecked())
        return Sort::Debit;
    if (rb4->isChecked())
        return Sort::Credit;
    return Sort::ItemCode;
}

void TFinGLItemBalanceSortForm::btnOkClick()
{
    // The two filters together would hide both sides of the balance. Returning before done keeps
    // the dialog open with the user's choices in place.
    if (ck1->isChecked() && ck2->isChecked()) {
        QXUtils::ShowWarningInfo(QStringLiteral("不可以同时选择不显示借方及贷方余额记录！"));
        return;
    }
    done(QDialog::Accepted);
}

void TFinGLItemBalanceSortForm::btnCancelClick()
{
    done(QDialog::Rejected);
}

// The search is case-sensitive and takes the first match: "DC DESC, Balance DESC" gives Balance,
// "Credit DESC" gives Credit, while "LevelCode", "ItemCode" and an empty text match nothing and
// give ItemCode.
TFinGLItemBalanceSortForm::Sort TFinGLItemBalanceSortForm::SortOf(const QString& secondSort)
{
    if (secondSort.contains(QLatin1String("DC DESC")))
        return Sort::Balance;
    if (secondSort.contains(QLatin1String("Debit")))
        return Sort::Debit;
    if (secondSort.contains(QLatin1String("Credit")))
        return Sort::Credit;
    return Sort::ItemCode;
}

QString TFinGLItemBalanceSortForm::SortText(Sort sort, bool detailIsAccount)
{
    switch (sort) {
    case Sort::Balance:
        return QStringLiteral("DC DESC, Balance DESC");
    case Sort::Debit:
        return QStringLiteral("Debit DESC");
    case Sort::Credit:
        return QStringLiteral("Credit DESC");
    case Sort::ItemCode:
        break;
    }
    // Only the code order depends on the detail object; SortOf reads both texts back as ItemCode.
    return detailIsAccount ? QStringLiteral("LevelCode") : QStringLiteral("ItemCode");
}
