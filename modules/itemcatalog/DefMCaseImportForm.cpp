/*
 * Turns sheet rows into a new item class tree. Each row gets defaults (NewRowDefaults) and its
 * derived fields (RowRules); CheckRows then tests rows singly through RowFault and afterwards
 * against each other, and Import numbers and stores them. ParentOf ties the steps together: depth,
 * parent code and the leaf flag all come from the level code through it, so they cannot drift
 * apart. cdsData holds the sheet's rows, while cdsStored only serves to ask the server whether
 * classes exist already.
 */
#include "modules/itemcatalog/DefMCaseImportForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// The item classes' group.
constexpr int ItemClassGroup = 10;

// A field the dataset lacks reads as empty, and blanks are trimmed off, so a cell of spaces counts
// as missing in RowFault.
QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f ? f->AsString().trimmed() : QString();
}

// Skips a field the dataset does not have instead of failing, so a misspelt name here goes
// unnoticed.
void Set(ClientDataSet& ds, const char* field, const Variant& value)
{
    if (platform::Field* f = ds.FindField(QLatin1String(field)))
        f->SetValue(value);
}

} // namespace

TDefMCaseImportForm::TDefMCaseImportForm(QWidget* parent)
    : TSheetImportForm({QStringLiteral(" 存货分类批量导入"), QStringLiteral("选择需要导入的存货分类文件 - "),
                        QStringLiteral("导入分类"), QStringLiteral("打开导入文件失败，无法导入存货分类数据！"),
                        QStringLiteral("完成存货分类的导入！"), QStringLiteral("存货分类数据检查成功。"),
                        QStringLiteral("存货分类数据检查失败。"), QStringLiteral("存货分类导入成功。"),
                        QStringLiteral("存货分类导入失败，失败原因：")},
                       QStringLiteral("QX_BMListMaterielClass"), QStringLiteral("MCID"), parent)
{
    setObjectName(QStringLiteral("DefMCaseImportForm"));
    CaptionsOnly = true;
    // A dataset of its own on the same provider: asking for stored classes must not replace the
    // sheet's rows in cdsData.
    cdsStored = CreateClientDataSet(QStringLiteral("cdsStored"));
    cdsStored->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    // The last value is visibility. Import sets each of the hidden columns again, so nothing the
    // user cannot see in the grid decides what is stored.
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    } columns[] = {{"MCID", "分类ID", 50, false},         {"GroupID", "分类组ID", 50, false},
                   {"Levels", "级次", 40, false},          {"MCCode", "分类代码", 100, true},
                   {"MCName", "分类名称", 150, true},      {"FullName", "分类全称", 150, false},
                   {"PLevelCode", "父项分类级次码", 100, false}, {"LevelCode", "分类级次码", 120, true},
                   {"PartPrefix", "编码前缀", 80, true},   {"NumLength", "下级编码位数", 80, true},
                   {"LastPartNum", "下级编码序数", 80, true}, {"InFull", "包含在全称", 60, false},
                   {"IsLeaf", "是否底级", 60, true},       {"Remark", "备注", 150, true}};
    for (const auto& c : columns)
        AddEditColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width, false, c.visible);
}

bool TDefMCaseImportForm::WellFormed(const QString& levelCode)
{
    // Refuses "01..02." and "01.a."; the anchors make the whole text match, not a part of it.
    // Static, so the pattern is built once.
    static const QRegularExpression form(QStringLiteral("^([0-9]+\\.)+$"));
    return form.match(levelCode).hasMatch();
}

// "01.02" becomes code "01.02.", parent "01." and depth 2; "01" becomes "01.", with no parent and
// depth 1. A blank text returns empty codes with depth 1. Only the final "." is repaired:
// "01..02." keeps its double point and is left for WellFormed to refuse.
TDefMCaseImportForm::Level TDefMCaseImportForm::ParentOf(const QString& levelCode)
{
    Level level;
    level.code = levelCode.trimmed();
    if (level.code.isEmpty())
        return level;
    if (!level.code.endsWith(u'.'))
        level.code += u'.';
    const QStringList parts = level.code.split(u'.', Qt::SkipEmptyParts);
    // A lone "." splits into no parts at all; it still gets depth 1.
    level.depth = std::max<int>(1, int(parts.size()));
    if (parts.size() > 1)
        level.parent = parts.mid(0, parts.size() - 1).join(u'.') + u'.';
    return level;
}

void TDefMCaseImportForm::NewRowDefaults(int rowsBefore)
{
    ClientDataSet& d = *cdsData;
    // A local number only (rowsBefore 0 gives 1); Import replaces it with a server id.
    Set(d, "MCID", Variant(rowsBefore + 1));
    Set(d, "GroupID", Variant(ItemClassGroup));
    Set(d, "Levels", Variant(0));
    Set(d, "IsLeaf", Variant(true));
    Set(d, "InFull", Variant(false));
    Set(d, "LastPartNum", Variant(1));
    Set(d, "NumLength", Variant(4));
}

// Rewrites LevelCode with its final "." and derives parent and depth from it. A row without a
// level code is left as it is, and RowFault refuses it later.
void TDefMCaseImportForm::RowRules(int)
{
    ClientDataSet& d = *cdsData;
    if (Text(d, "FullName").isEmpty())
        Set(d, "FullName", d.FieldByName(QStringLiteral("MCName")).Value());
    const QString code = Text(d, "LevelCode");
    if (code.isEmpty())
        return;
    const Level level = ParentOf(code);
    Set(d, "LevelCode", Variant(level.code));
    Set(d, "PLevelCode", level.parent.isEmpty() ? Variant::Null() : Variant(level.parent));
    Set(d, "Levels", Variant(level.depth));
}

// Returns the first fault found, or an empty text for a good row. The level code goes through
// ParentOf before the pattern test, so a missing final "." is no fault.
QString TDefMCaseImportForm::RowFault()
{
    ClientDataSet& d = *cdsData;
    if (Text(d, "LevelCode").isEmpty())
        return QStringLiteral("必须输入分类级次码。");
    if (Text(d, "MCCode").isEmpty())
        return QStringLiteral("必须输入存货分类代码。");
    if (Text(d, "MCName").isEmpty())
        return QStringLiteral("必须输入存货分类名称。");
    if (!WellFormed(ParentOf(Text(d, "LevelCode")).code))
        return QStringLiteral("分类级次码只能由数字和“.”组成，如“01.02.”。");
    return {};
}

// Closes and opens again on each call, so the answer is the server's present state; one row is
// enough to know.
bool TDefMCaseImportForm::TreeHasClasses()
{
    cdsStored->Close();
    cdsStored->SetCommandText(QStringLiteral("TOP 1 WHERE GroupID = %1").arg(ItemClassGroup));
    cdsStored->Open();
    return !cdsStored->IsEmpty();
}

bool TDefMCaseImportForm::CheckRows()
{
    PostPending();
    // Code or level code to the number of the row that had it first, which the message about a
    // repeat names.
    QHash<QString, int> codes, levels;
    int n = 0;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        ++n;
        const QString fault = RowFault();
        if (!fault.isEmpty()) {
            ShowFault(RowText(n, fault));
            return false;
        }
        const QString code = Text(*cdsData, "MCCode");
        const QString level = ParentOf(Text(*cdsData, "LevelCode")).code;
        if (codes.contains(code)) {
            ShowFault(RowText(n, QStringLiteral("分类代码“%1”与第%2行重复。").arg(code).arg(codes.value(code))));
            return false;
        }
        if (levels.contains(level)) {
            ShowFault(
                RowText(n, QStringLiteral("分类级次码“%1”与第%2行重复。").arg(level).arg(levels.value(level))));
            return false;
        }
        codes.insert(code, n);
        levels.insert(level, n);
    }
    // A second pass, because a parent may stand below its child: with "01.02." in row 1 and "01."
    // in row 2, levels knows "01." only once the first pass is through.
    n = 0;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        ++n;
        const QString parent = ParentOf(Text(*cdsData, "LevelCode")).parent;
        if (!parent.isEmpty() && !levels.contains(parent)) {
            ShowFault(RowText(n, QStringLiteral("上级分类“%1”不存在。").arg(parent)));
            return false;
        }
    }
    cdsData->First();
    if (TreeHasClasses()) {
        ShowFault(QStringLiteral("已有存货分类，不能导入分类。"));
        return false;
    }
    return true;
}

void TDefMCaseImportForm::Import()
{
    // Asked again although CheckRows did, since another session may have stored classes in
    // between.
    if (TreeHasClasses())
        throw platform::Error(QStringLiteral("已有存货分类，不能导入分类。"));
    ClientDataSet& d = *cdsData;
    // A class whose code is in this set has a sub-class. It must be complete before the next loop
    // sets IsLeaf.
    QSet<QString> parents;
    for (d.First(); !d.Eof(); d.Next())
        parents.insert(ParentOf(Text(d, "LevelCode")).parent);
    // One call takes ids for all rows; the loop hands them out upwards from the first.
    int id = QXDllExport::GetNewEntityIDs(QStringLiteral("MCID"), d.RecordCount());
    for (d.First(); !d.Eof(); d.Next()) {
        const Level level = ParentOf(Text(d, "LevelCode"));
        d.Edit();
        Set(d, "MCID", Variant(id++));
        Set(d, "GroupID", Variant(ItemClassGroup));
        Set(d, "InFull", Variant(false));
        Set(d, "Frozen", Variant(false));
        Set(d, "FullName", d.FieldByName(QStringLiteral("MCName")).Value());
        // Class code "01" without a prefix gets "01.".
        if (Text(d, "PartPrefix").isEmpty())
            Set(d, "PartPrefix", Variant(Text(d, "MCCode") + u'.'));
        Set(d, "LevelCode", Variant(level.code));
        Set(d, "PLevelCode", level.parent.isEmpty() ? Variant::Null() : Variant(level.parent));
        Set(d, "Levels", Variant(level.depth));
        Set(d, "IsLeaf", Variant(!parents.contains(level.code)));
        d.Post();
    }
    QXDllExport::ApplyUpdatesChecked(d, true);
}
