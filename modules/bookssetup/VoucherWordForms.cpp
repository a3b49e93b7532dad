/*
 * Maintains voucher words: the QX_DMPZZ row of a word, its number definitions in QX_DMDocNum for
 * object types 2101 and 2102, and its next-number counters in QX_DMDocNumNext, all tied together
 * by NumCa. The list form opens one of two modal editors for its focused row. Each editor loads
 * its client datasets in Start, lets the user change them locally, and writes them in Save inside
 * one server transaction. Change logs are merged only after the commit, so a refused save leaves
 * the dialog open with the user's input.
 */
#include "modules/bookssetup/VoucherWordForms.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;
using SetupRows::Int;
using SetupRows::PostIfEditing;
using SetupRows::Reopen;
using SetupRows::Text;

namespace {

// The WHERE texts below spell out 2101 and 2102 as literals, so a change to either constant must
// be made there too.
constexpr int VoucherType = 2101;
constexpr int TemplateType = 2102;
constexpr int WordsType = 2008;
// Nine digits, which still fits a 32-bit integer field.
constexpr int MaxFirstNumber = 999999999;

// Used by both editors; the label belongs to parent, and the caller places it in a layout.
QLabel* BoldTitle(QWidget* parent)
{
    auto* title = new QLabel(parent);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    return title;
}

} // namespace

// ------------------------------------------------------------------ word editor

const QStringList& TDefPzzMForm::RuleFields()
{
    // The order matters: the constructor pairs these names by index with its array of captions.
    static const QStringList fields{QStringLiteral("InDebit"),  QStringLiteral("InCredit"),
                                    QStringLiteral("InDebitOrCredit"), QStringLiteral("OutDebit"),
                                    QStringLiteral("OutCredit"), QStringLiteral("OutDebitOrCredit")};
    return fields;
}

// Builds the pattern stored with a new definition: length 4 gives "[N:XXXX]", and 0 or a negative
// length is raised to 1 and gives "[N:X]".
QString TDefPzzMForm::NumberFormat(int length)
{
    return QStringLiteral("[N:") + QString(std::max(1, length), QLatin1Char('X')) + QStringLiteral("]");
}

TDefPzzMForm::TDefPzzMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefPzzMForm"));
    setWindowTitle(QStringLiteral("凭证字"));
    cdsPzz = CreateClientDataSet(QStringLiteral("cdsPzz"));
    cdsPzz->SetProviderName(QStringLiteral("QX_DMPZZ"));
    cdsDocNum = CreateClientDataSet(QStringLiteral("cdsDocNum"));
    cdsDocNum->SetProviderName(QStringLiteral("QX_DMDocNum"));
    cdsTemplates = CreateClientDataSet(QStringLiteral("cdsTemplates"));
    cdsTemplates->SetProviderName(QStringLiteral("ENV_EnvPrintTemplates"));
    cdsShow = CreateClientDataSet(QStringLiteral("cdsShow"));
    cdsShow->SetProviderName(QStringLiteral("QX_InitShowValue"));
    for (ClientDataSet* rows : {cdsPzz, cdsDocNum, cdsTemplates, cdsShow})
        rows->SetRemoteServer(QXDllExport::ShellConnection);

    auto* layout = new QVBoxLayout(this);
    m_title = BoldTitle(this);
    layout->addWidget(m_title);
    auto* form = new QFormLayout;
    // Registers each box under its field name. Start binds the boxes by that key, so the key must
    // be a field of cdsPzz.
    const auto add = [&](const char* field, const char* caption, platform::ui::CustomEdit* box) {
        box->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        form->addRow(QString::fromUtf8(caption), box);
        m_boxes.insert(QLatin1String(field), box);
    };
    add("NumDesc", "凭证字", new platform::ui::TextEdit(this));
    add("CaptionDesc", "凭证名称", new platform::ui::TextEdit(this));
    add("FristNum", "第一个凭证号", new platform::ui::TextEdit(this));
    layout->addLayout(form);

    auto* rules = new QGroupBox(QStringLiteral("凭证科目限制"), this);
    auto* rulesForm = new QFormLayout(rules);
    // Runs parallel to RuleFields(): the first three captions require accounts, the last three
    // forbid them. A new rule needs an entry at the same position in both.
    const char* captions[] = {"借方必有", "贷方必有", "借或贷必有", "借方必无", "贷方必无", "借或贷必无"};
    for (int k = 0; k < RuleFields().size(); ++k) {
        const QString field = RuleFields()[k];
        auto* box = new platform::ui::ButtonEdit(rules);
        box->setObjectName(QStringLiteral("ed") + field);
        rulesForm->addRow(QString::fromUtf8(captions[k]), box);
        m_boxes.insert(field, box);
        // field is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connect(box, &platform::ui::CustomEdit::ButtonClick, this,
                [this, field] { ListFormBars::Run(this, [this, field] { PickRule(field); }); });
    }
    auto* hint = new QLabel(QStringLiteral("输入科目或科目范围(以逗号分隔)，如：101-120,121（不输入则无限制）。"), rules);
    hint->setWordWrap(true);
    rulesForm->addRow(hint);
    layout->addWidget(rules);

    auto* templates = new QFormLayout;
    // Shows TemplatesName but stores TemplatesID. It is not in m_boxes, so Start binds it
    // separately.
    m_template = new platform::ui::LookupComboBox(this);
    m_template->setObjectName(QStringLiteral("edPrintTemplateID"));
    m_template->SetListDataSet(cdsTemplates);
    m_template->SetKeyFieldNames(QStringLiteral("TemplatesID"));
    m_template->SetListFieldNames(QStringLiteral("TemplatesName"));
    templates->addRow(QStringLiteral("凭证套打模板"), m_template);
    layout->addLayout(templates);

    // The returned check box decides at the end of Save whether the dialog closes or starts
    // another word.
    m_addNext = AddSaveCloseBar(*this, *layout, "保存后添加新凭证字", "保存", "btnOk", "关闭", [this] { Save(); });
    resize(520, 480);
}

// PickRule creates the picker without a parent, so no parent widget would delete it. If no rule
// was ever picked the pointer is null and the delete does nothing.
TDefPzzMForm::~TDefPzzMForm()
{
    delete m_picker;
}

QString TDefPzzMForm::Title() const
{
    return m_title->text();
}

// Loads the word numCa for editing, or prepares a new one if no row has that number; callers pass
// -1 for a new word. Save calls it again on the same dialog to add the next word, so everything
// here must bear repeating.
void TDefPzzMForm::Start(int numCa)
{
    Reopen(*cdsTemplates, QStringLiteral("WHERE ObjType = 2101 ORDER BY IndexNo"));
    if (cdsTemplates->IsEmpty()) {
        // Offered in memory only: choosing it stores no template.
        cdsTemplates->Append();
        cdsTemplates->FieldByName(QStringLiteral("TemplatesID")).SetAsString(QString());
        cdsTemplates->FieldByName(QStringLiteral("ObjType")).SetAsInteger(VoucherType);
        cdsTemplates->FieldByName(QStringLiteral("IndexNo")).SetAsInteger(1);
        cdsTemplates->FieldByName(QStringLiteral("TemplatesName")).SetAsString(QStringLiteral("无打印模板"));
        cdsTemplates->Post();
    }
    // Opened the first time and refreshed on later calls, so a changed number length reaches the
    // next word added in the same dialog.
    if (!cdsShow->Active())
        cdsShow->Open();
    else
        cdsShow->Refresh();
    // A missing row, zero or a negative setting all end as length 1. The length is used only when
    // Save creates definitions.
    m_numLength = std::max(1, cdsShow->IsEmpty() ? 0 : Int(*cdsShow, QStringLiteral("PZNumCaLen")));

    // The row found decides the mode, not the sign of numCa: a word deleted in the meantime also
    // opens as a new one.
    Reopen(*cdsPzz, QStringLiteral("WHERE NumCa = %1").arg(numCa));
    if (!cdsPzz->IsEmpty()) {
        m_title->setText(QStringLiteral(" 凭证字：修改"));
    } else {
        m_title->setText(QStringLiteral(" 凭证字：添加"));
        // The new row stays in insert state until Save posts it.
        cdsPzz->Append();
    }
    // Done after the row is loaded or appended, so the boxes show the current record.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->SetDataBinding(cdsPzz, it.key());
    // The word's text and first number are written to its definitions;
    // here they are edited in the word row (the provider does not store
    // them in T0210010).
    for (const char* f : {"NumDesc", "FristNum"})
        cdsPzz->FieldByName(QLatin1String(f)).SetReadOnly(false);
    m_template->SetDataBinding(cdsPzz, QStringLiteral("PrintTemplateID"));
    m_boxes.value(QStringLiteral("NumDesc"))->setFocus();
}

QWidget* TDefPzzMForm::Box(const QString& field) const
{
    return m_boxes.value(field);
}

// Adds the chosen account to the rule's text instead of replacing it: "101-120" and a pick of 121
// give "101-120,121", while an empty box becomes just "121".
void TDefPzzMForm::PickRule(const QString& field)
{
    platform::ui::CustomEdit* box = m_boxes.value(field);
    if (!box || box->EffectiveReadOnly())
        return;
    // Created at the first pick and kept for later ones, whichever rule box asks.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>();
    m_picker->LeafOnly = true;
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    // An accepted picker with no current row would have no code to read, so it counts as a cancel.
    if (result != QDialog::Accepted || !m_picker->cdsData->Active() || m_picker->cdsData->IsEmpty())
        return;
    const QString code = Text(*m_picker->cdsData, QStringLiteral("AcctCode"));
    // Reads the text in the box, not the field, so typing that has not been posted yet is kept.
    const QString current = box->EditText().trimmed();
    box->SetEditValue(Variant(current.isEmpty() ? code : current + u',' + code));
}

// Moves the focus before the message, so the user is in the offending box once it is closed. A
// field without a box only shows the message.
void TDefPzzMForm::Fail(const QString& field, const QString& text)
{
    if (QWidget* box = Box(field))
        box->setFocus();
    QXUtils::ShowWarningInfo(text);
}

// Posts the input, checks it, settles the word's NumCa, then writes definitions and word together.
// False leaves the dialog open for correction; true means the data is committed, though the dialog
// may stay open for another word.
bool TDefPzzMForm::Save()
{
    try {
        // Text still held in a box must reach cdsPzz first, or the checks below would read old
        // values. A box that refuses its text stops the save here.
        for (platform::ui::CustomEdit* box : m_boxes)
            if (box->IsModified() && !box->PostEditValue())
                return false;
        PostIfEditing(*cdsPzz);
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // The trimmed text is what the definitions receive and what the search for an equal word
    // compares.
    const QString word = Text(*cdsPzz, QStringLiteral("NumDesc")).trimmed();
    if (word.isEmpty()) {
        Fail(QStringLiteral("NumDesc"), QStringLiteral("必须输入凭证字。"));
        return false;
    }
    if (Text(*cdsPzz, QStringLiteral("CaptionDesc")).trimmed().isEmpty()) {
        Fail(QStringLiteral("CaptionDesc"), QStringLiteral("必须输入凭证名称。"));
        return false;
    }
    const int first = Int(*cdsPzz, QStringLiteral("FristNum"));
    // Accepts 1 to 999999999; 0 and 1000000000 are both refused.
    if (first <= 0 || first > MaxFirstNumber) {
        Fail(QStringLiteral("FristNum"), QStringLiteral("输入第一个凭证号无效。"));
        return false;
    }
    // Every way out from here calls EndWait before it shows a message or closes the dialog.
    QXDllExport::BeginWait();
    bool isNew = false;
    try {
        // Read again on each save, so the choice of a new class and the comparison of NextNum work
        // on current rows and not on leftovers of an earlier attempt.
        Reopen(*cdsDocNum, QStringLiteral("WHERE (ObjType = 2101) or (ObjType = 2102) ORDER BY ObjType, NumCa"));
        int numCa = Int(*cdsPzz, QStringLiteral("NumCa"));
        // Remembered for the error branch, because numCa is overwritten once a new word gets its
        // class.
        isNew = numCa <= 0;
        if (numCa > 0) {
            // An existing word: its two definitions take text and first
            // number; a NextNum still at the old first number (nothing
            // issued) follows the first number.
            for (int type : {VoucherType, TemplateType}) {
                // A type without a definition is skipped, not created.
                if (!cdsDocNum->Locate(QStringLiteral("ObjType;NumCa"), Variant(platform::VariantArray{Variant(type), Variant(numCa)})))
                    continue;
                cdsDocNum->Edit();
                // Must compare before FristNum is overwritten. With first changed from 1 to 100, a
                // NextNum of 1 becomes 100, while a NextNum of 8 stays 8.
                if (Int(*cdsDocNum, QStringLiteral("NextNum")) == Int(*cdsDocNum, QStringLiteral("FristNum")))
                    cdsDocNum->FieldByName(QStringLiteral("NextNum")).SetAsInteger(first);
                cdsDocNum->FieldByName(QStringLiteral("FristNum")).SetAsInteger(first);
                cdsDocNum->FieldByName(QStringLiteral("NumDesc")).SetAsString(word);
                cdsDocNum->Post();
            }
        } else {
            // A new word: the next class after the highest of 2101, unless a
            // 2101 definition carries the same text (then its class).
            int q = 1;
            bool adopted = false;
            // Classes 1, 2 and 5 give q = 6, so gaps are not refilled; with no 2101 row q stays 1.
            // Rows of 2102 are passed over.
            for (cdsDocNum->First(); !cdsDocNum->Eof(); cdsDocNum->Next()) {
                if (Int(*cdsDocNum, QStringLiteral("ObjType")) != VoucherType)
                    continue;
                // A match ends the scan and replaces the number computed so far with the class of
                // that definition.
                if (Text(*cdsDocNum, QStringLiteral("NumDesc")) == word) {
                    q = Int(*cdsDocNum, QStringLiteral("NumCa"));
                    adopted = true;
                    break;
                }
                if (Int(*cdsDocNum, QStringLiteral("NumCa")) >= q)
                    q = Int(*cdsDocNum, QStringLiteral("NumCa")) + 1;
            }
            if (adopted) {
                // A definition with the same text is a duplicate only if a word row uses its
                // class. Without such a row the new word takes over the class and no definition is
                // appended.
                ClientDataSet existing;
                existing.SetRemoteServer(QXDllExport::ShellConnection);
                existing.SetProviderName(QStringLiteral("QX_DMPZZ"));
                existing.SetCommandText(QStringLiteral("WHERE NumCa = %1").arg(q));
                existing.Open();
                if (!existing.IsEmpty())
                    throw platform::Error(QStringLiteral("凭证字已经存在！"));
            } else {
                // One day before the server's date, read once so that both definitions carry the
                // same PreDate.
                const platform::DateTime before = QXDllExport::GetSysDate().AddDays(-1);
                // Both definitions share class q and the same numbers; they differ only in ObjType
                // and DateType.
                for (int type : {VoucherType, TemplateType}) {
                    cdsDocNum->Append();
                    cdsDocNum->FieldByName(QStringLiteral("ObjType")).SetAsInteger(type);
                    cdsDocNum->FieldByName(QStringLiteral("NumCa")).SetAsInteger(q);
                    cdsDocNum->FieldByName(QStringLiteral("SortNo")).SetAsInteger(q);
                    cdsDocNum->FieldByName(QStringLiteral("NumDesc")).SetAsString(word);
                    cdsDocNum->FieldByName(QStringLiteral("NumFormat")).SetAsString(NumberFormat(m_numLength));
                    cdsDocNum->FieldByName(QStringLiteral("FristNum")).SetAsInteger(first);
                    // Equal to FristNum at the start, which is the state the branch for existing
                    // words recognises as nothing issued yet.
                    cdsDocNum->FieldByName(QStringLiteral("NextNum")).SetAsInteger(first);
                    cdsDocNum->FieldByName(QStringLiteral("LastNum")).SetAsInteger(0);
                    cdsDocNum->FieldByName(QStringLiteral("NumBit")).SetAsInteger(0);
                    cdsDocNum->FieldByName(QStringLiteral("DateType"))
                        .SetAsString(type == VoucherType ? QStringLiteral("P") : QStringLiteral("N"));
                    cdsDocNum->FieldByName(QStringLiteral("PreDate")).SetAsDateTime(before);
                    cdsDocNum->FieldByName(QStringLiteral("DefItem")).SetAsBoolean(false);
                    cdsDocNum->FieldByName(QStringLiteral("Valid")).SetAsBoolean(true);
                    cdsDocNum->FieldByName(QStringLiteral("SysTag")).SetAsBoolean(true);
                    cdsDocNum->Post();
                }
            }
            // The word row was posted without a class above; it needs one before it is applied,
            // since NumCa links it to its definitions.
            cdsPzz->Edit();
            cdsPzz->FieldByName(QStringLiteral("NumCa")).SetAsInteger(q);
            cdsPzz->Post();
            numCa = q;
        }
        // The in-memory "无打印模板" stores no template.
        if (Text(*cdsPzz, QStringLiteral("PrintTemplateID")).isEmpty() &&
            !cdsPzz->FieldByName(QStringLiteral("PrintTemplateID")).IsNull()) {
            // Only an empty text in a field that is not null gets here; a field already null is
            // left alone and causes no further edit.
            cdsPzz->Edit();
            cdsPzz->FieldByName(QStringLiteral("PrintTemplateID")).Clear();
            cdsPzz->Post();
        }
        // Both applies lie between the opening of the transaction and Commit, so an error in
        // either one skips the commit for both.
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(*cdsDocNum, false);
        // ApplyUpdatesChecked raises every refusal with the server's text.
        QXDllExport::ApplyUpdatesChecked(*cdsPzz, false);
        transaction.Commit();
        // Merging earlier would drop the pending changes from the logs although a failed commit
        // had stored nothing.
        cdsDocNum->MergeChangeLog();
        cdsPzz->MergeChangeLog();
    } catch (const platform::Error& e) {
        // A new word keeps no class it did not save under; the definitions
        // are read again by the next save.
        try {
            // If a refused new word kept class 6, the next Save would treat it as an existing
            // word, find no definitions to edit and create none. Errors during this cleanup are
            // swallowed so that the original message is the one shown.
            cdsDocNum->CancelUpdates();
            if (isNew && cdsPzz->Active() && !cdsPzz->IsEmpty()) {
                cdsPzz->Edit();
                cdsPzz->FieldByName(QStringLiteral("NumCa")).Clear();
                cdsPzz->Post();
            }
        } catch (const platform::Error&) {
        }
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    QXDllExport::EndWait();
    // The dialog stays open on a fresh row and accept() is not called, yet the result is true
    // because the word was saved.
    if (m_addNext->isChecked()) {
        ListFormBars::Run(this, [this] { Start(-1); });
        return true;
    }
    accept();
    return true;
}

// ------------------------------------------------------------------ next numbers

QString TDefDocNumNextNumMForm::BucketText(const QString& dateStr)
{
    // Tested before the lengths, because this value also has eight characters and would otherwise
    // be shown as a date. "202403" becomes "2024年第03期", "20240315" becomes a date, and text of
    // another length is returned unchanged.
    if (dateStr == u"00000000")
        return QStringLiteral("全部（不按日期计数）");
    if (dateStr.size() == 6)
        return dateStr.left(4) + QStringLiteral("年第") + dateStr.mid(4, 2) + QStringLiteral("期");
    if (dateStr.size() == 8) {
        // Only the separator comes from the locale, as the first character of its short format
        // that is not a letter; the order stays year, month, day. A format of "M/d/yy" gives
        // "2024/03/15".
        const QString format = QLocale().dateFormat(QLocale::ShortFormat);
        QString separator = QStringLiteral("-");
        for (const QChar c : format)
            if (!c.isLetter()) {
                separator = c;
                break;
            }
        return dateStr.left(4) + separator + dateStr.mid(4, 2) + separator + dateStr.mid(6, 2);
    }
    return dateStr;
}

TDefDocNumNextNumMForm::TDefDocNumNextNumMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefDocNumNextNumMForm"));
    setWindowTitle(QStringLiteral("凭证号"));
    cdsNext = CreateClientDataSet(QStringLiteral("cdsNext"));
    cdsNext->SetProviderName(QStringLiteral("QX_DMDocNumNext"));
    cdsNext->SetRemoteServer(QXDllExport::ShellConnection);

    auto* layout = new QVBoxLayout(this);
    m_title = BoldTitle(this);
    layout->addWidget(m_title);
    auto* header = new QFormLayout;
    m_word = new QLabel(this);
    m_word->setObjectName(QStringLiteral("dbNumDesc"));
    m_first = new QLabel(this);
    m_first->setObjectName(QStringLiteral("dbFristNum"));
    m_format = new QLabel(this);
    m_format->setObjectName(QStringLiteral("dbNumFormat"));
    header->addRow(QStringLiteral("凭证字"), m_word);
    header->addRow(QStringLiteral("第一个凭证号"), m_first);
    header->addRow(QStringLiteral("凭证号号格式"), m_format);
    layout->addLayout(header);
    layout->addWidget(new QLabel(QStringLiteral("不同期间当前凭证号"), this));
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdNext"));
    m_view = grid->CreateView();
    m_view->SetDataSet(cdsNext);
    m_view->SetKeyFieldNames(QStringLiteral("DateStr"));
    m_view->SetEditing(true);
    platform::ui::GridColumn* c = m_view->CreateColumn(QStringLiteral("DateStr"));
    c->SetCaption(QStringLiteral("期间"));
    c->SetWidth(180);
    // The period identifies the counter, so only NextNum can be edited.
    c->SetReadOnly(true);
    c = m_view->CreateColumn(QStringLiteral("NextNum"));
    c->SetCaption(QStringLiteral("当前凭证号"));
    c->SetWidth(140);
    layout->addWidget(grid, 1);
    // No caption is passed for a check box to add another record, and the result is not kept: this
    // dialog always closes after a successful save.
    AddSaveCloseBar(*this, *layout, nullptr, "保存", "btnOk", "关闭", [this] { Save(); });
    resize(420, 380);
}

// Call before Start, whose query uses the type and class copied here. The dataset stays the
// caller's and must outlive the dialog, because its pointer is kept.
void TDefDocNumNextNumMForm::SetDefinition(ClientDataSet* definition)
{
    m_definition = definition;
    m_objType = Int(*definition, QStringLiteral("ObjType"));
    m_numCa = Int(*definition, QStringLiteral("NumCa"));
    m_word->setText(Text(*definition, QStringLiteral("NumDesc")));
    m_first->setText(Text(*definition, QStringLiteral("FristNum")));
    m_format->setText(Text(*definition, QStringLiteral("NumFormat")));
}

void TDefDocNumNextNumMForm::SetTitle(const QString& text)
{
    m_title->setText(text);
}

// Changes how the counters are shown and checked; the stored DateStr stays raw, and Save relies on
// it as a key.
void TDefDocNumNextNumMForm::AttachTexts()
{
    cdsNext->FieldByName(QStringLiteral("DateStr")).OnGetText = [](platform::Field& f, QString& text, bool) {
        text = BucketText(f.AsString());
    };
    platform::Field& next = cdsNext->FieldByName(QStringLiteral("NextNum"));
    // Thousands separators appear only for display: 1234567 shows as "1,234,567" but is edited as
    // "1234567".
    next.OnGetText = [](platform::Field& f, QString& text, bool display) {
        text = f.IsNull() ? QString() : display ? QLocale(QLocale::English).toString(f.AsInteger()) : f.AsString();
    };
    next.OnValidate = [](platform::Field& f) {
        if (f.IsNull() || f.AsInteger() <= 0)
            throw platform::Error(QStringLiteral("当前凭证号必须大于零。"));
    };
}

void TDefDocNumNextNumMForm::Start()
{
    Reopen(*cdsNext, QStringLiteral("WHERE ObjType = %1 AND NumCa = %2 ORDER BY DateStr").arg(m_objType).arg(m_numCa));
    AttachTexts();
    // Keeps the numbers as loaded, by raw period, so that Save can tell which counters were
    // lowered. Cleared first so a second Start holds no old periods.
    m_loaded.clear();
    for (cdsNext->First(); !cdsNext->Eof(); cdsNext->Next())
        m_loaded.insert(Text(*cdsNext, QStringLiteral("DateStr")), Int(*cdsNext, QStringLiteral("NextNum")));
    // The loop above ends past the last row, so the cursor is put back for the user.
    cdsNext->First();
    m_view->SetFocusedColumn(m_view->ColumnByFieldName(QStringLiteral("NextNum")));
}

bool TDefDocNumNextNumMForm::Save()
{
    try {
        PostIfEditing(*cdsNext);
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // A number below the stored one repeats voucher numbers: asked first.
    QStringList lower;
    // Only a decrease counts: a counter loaded as 12 and set to 9 is listed, while 12 or 15
    // passes. The lookup uses the raw period, the question its readable form.
    for (cdsNext->First(); !cdsNext->Eof(); cdsNext->Next()) {
        const QString bucket = Text(*cdsNext, QStringLiteral("DateStr"));
        if (m_loaded.contains(bucket) && Int(*cdsNext, QStringLiteral("NextNum")) < m_loaded.value(bucket))
            lower << BucketText(bucket);
    }
    // All lowered periods are put into one question. Any answer other than 1 returns to the dialog
    // with the edits kept.
    if (!lower.isEmpty() &&
        QXUtils::AskQuestion(lower.join(QStringLiteral("、")) +
                             QStringLiteral("的当前凭证号小于原来的当前凭证号，将产生重复的凭证号，是否继续？")) != 1)
        return false;
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        try {
            // The inner handler replaces whatever the server reported with one fixed message,
            // which the outer handler then shows after ending the wait.
            QXDllExport::ApplyUpdatesChecked(*cdsNext, false);
        } catch (const platform::Error&) {
            // A counter the server moved on since it was read.
            throw platform::Error(QStringLiteral("保存失败，无法更新当前时段序号。"));
        }
        transaction.Commit();
        cdsNext->MergeChangeLog();
    } catch (const platform::Error& e) {
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    QXDllExport::EndWait();
    accept();
    return true;
}

// ------------------------------------------------------------------ the list

namespace {

// The six rule columns use the fields, captions and order of the word editor, so a change to a
// rule belongs in both places.
const platform::ui::ColumnSpec WordColumns[] = {{"NumCa", "编号", 60, false},
                                                {"NumDesc", "凭证字", 80},
                                                {"CaptionDesc", "凭证名称", 160},
                                                {"FristNum", "第一个凭证号", 110},
                                                {"InDebit", "借方必有", 120},
                                                {"InCredit", "贷方必有", 120},
                                                {"InDebitOrCredit", "借或贷必有", 120},
                                                {"OutDebit", "借方必无", 120},
                                                {"OutCredit", "贷方必无", 120},
                                                {"OutDebitOrCredit", "借或贷必无", 120}};

} // namespace

// The button names given here are the ones States and the edit methods look up, so they must be
// renamed together.
TFinVoucherCaBForm::TFinVoucherCaBForm()
    : TSetupListBForm(QStringLiteral("FinVoucherCaBForm"), QStringLiteral("定义凭证字"), WordsType,
                      QStringLiteral("QX_DMPZZ"), QStringLiteral("NumCa"), WordColumns,
                      {{"添加", "btnNew", "添加凭证字", [this] { AddWord(); }},
                       {"修改", "btnEdit", "修改凭证字", [this] { EditWord(); }},
                       {"凭证号", "btnNextNum", "修改凭证字下一个凭证号", [this] { EditNextNumbers(); }}},
                      QStringLiteral("未定义凭证字"))
{
    DraftMayChange = true;
}

void TFinVoucherCaBForm::Titles()
{
    SetTitle(QStringLiteral("凭证字"));
    SetSubTitle(QStringLiteral("清单"));
    OrderText = QStringLiteral("NumCa");
}

// The next-number button copies the state of btnEdit, which therefore has to be settled before
// this runs.
void TFinVoucherCaBForm::States()
{
    Button("btnNextNum")->setEnabled(Button("btnEdit")->isEnabled());
}

// Runs the word editor and reloads the list with the word just handled in focus. The editor is
// deleted on the error path too, before the exception goes on to the caller.
void TFinVoucherCaBForm::OpenEditor(int numCa, bool addNext)
{
    TDefPzzMForm* editor = TQXCustomForm::Create<TDefPzzMForm>(this);
    editor->AddNext()->setChecked(addNext);
    try {
        editor->Start(numCa);
        if (RunEditor)
            RunEditor(*editor);
        else
            editor->exec();
    } catch (...) {
        delete editor;
        throw;
    }
    // Must be read before the editor is deleted. It is 0 when the editor ends on a new row without
    // a class, for example after a word was saved and the next one abandoned; the list then keeps
    // its focused key.
    const int saved = editor->cdsPzz->Active() && !editor->cdsPzz->IsEmpty() ? Int(*editor->cdsPzz, QStringLiteral("NumCa")) : 0;
    const Variant key = saved > 0 ? Variant(saved) : FocusedKey();
    delete editor;
    // Reloads even after a cancel, because words may already have been saved in the same dialog
    // with the add-next box ticked.
    Reload(key);
}

void TFinVoucherCaBForm::AddWord()
{
    // -1 matches no word, and the ticked box lets several words be entered in a row.
    OpenEditor(-1, true);
}

void TFinVoucherCaBForm::EditWord()
{
    // Checks the button's state as well as the rows, so a call that does not come from the button
    // obeys the same condition.
    if (!HasRows() || !Button("btnEdit")->isEnabled())
        return;
    OpenEditor(FocusedKey().ToInt(), false);
}

// Edits only the counters of the 2101 definition; those of 2102 are not touched.
void TFinVoucherCaBForm::EditNextNumbers()
{
    if (!HasRows() || !Button("btnNextNum")->isEnabled())
        return;
    ClientDataSet definition;
    definition.SetRemoteServer(QXDllExport::ShellConnection);
    definition.SetProviderName(QStringLiteral("QX_DMDocNum"));
    definition.SetCommandText(QStringLiteral("WHERE ObjType = 2101 AND NumCa = %1").arg(FocusedKey().ToInt()));
    definition.Open();
    // A word without a 2101 definition has no counters to show, so nothing opens.
    if (definition.IsEmpty())
        return;
    TDefDocNumNextNumMForm* editor = TQXCustomForm::Create<TDefDocNumNextNumMForm>(this);
    try {
        editor->SetTitle(QStringLiteral(" 凭证字下一凭证号：修改"));
        // Has to precede Start, which would otherwise query without the type and class.
        editor->SetDefinition(&definition);
        editor->Start();
        if (RunNextNumEditor)
            RunNextNumEditor(*editor);
        else
            editor->exec();
    } catch (...) {
        delete editor;
        throw;
    }
    // Deleted while definition still exists, since the editor holds a pointer to it. The list is
    // not reloaded because none of its columns shows a next number.
    delete editor;
}
