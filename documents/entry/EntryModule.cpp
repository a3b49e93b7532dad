/*
 * Supplies stateless helpers for entry documents, working on datasets the caller passes in and on
 * the shell's shared data in QXDllExport. The period, maker and pending-change checks only answer
 * a bool, leaving the reaction to the caller, whereas RequireEntryRight throws. The layout
 * functions form a chain: LoadLayoutList fills the list and answers the file, EnsureStandardLayout
 * supplies row 1, AddNamedLayout appends after it and SaveLayoutList writes the file. Datasets are
 * borrowed throughout; the dialogs are owned here and end with their function.
 */
#include "documents/entry/EntryModule.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/DocSetupForm.h"
#include "framework/common/doctools/ShowItNameForm.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;
using EntryData::PostChanges;
using EntryData::SessionFlag;

namespace EntryModule {

void ReadQuantityRules(int objType, QString& packCalCase, QString& qtyCalCase, QString& umRateCase)
{
    if (!QXDllExport::ListData)
        return;
    ClientDataSet& types = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_ObjType"));
    // Locate moves the cursor of the shell's shared list, and it stays on the found row after the
    // return.
    if (!types.Active() || !types.Locate(QStringLiteral("ObjType"), Variant(objType)))
        return;
    // A missing field reads as blank, so each of the three rules falls back to the caller's value
    // independently of the others.
    const auto take = [&types](const char* name, QString& target) {
        const Field* f = types.FindField(QLatin1String(name));
        const QString value = f ? f->AsString().trimmed() : QString();
        if (!value.isEmpty())
            target = value;
    };
    take("PackCalCase", packCalCase);
    take("QtyCalCase", qtyCalCase);
    take("UMRateCase", umRateCase);
}

QList<ClientDataSet*> WithHeaderAndLines(const QList<ClientDataSet*>& dataSets, ClientDataSet& header, ClientDataSet& lines)
{
    QList<ClientDataSet*> registered = dataSets;
    for (ClientDataSet* own : {&header, &lines}) {
        // The match is by name, not by address: another dataset object with the same name keeps
        // own out of the list. The list holds plain pointers, so header and lines must outlive it.
        const bool named = std::any_of(registered.begin(), registered.end(),
                                       [own](const ClientDataSet* ds) { return ds->Name() == own->Name(); });
        if (!named)
            registered.append(own);
    }
    return registered;
}

void OpenHeaderJournal(const ClientDataSet& header, int ownerHandle)
{
    if (!HasRow(header))
        return;
    const Field* jrnl = header.FindField(QStringLiteral("JrnlID"));
    // A missing field counts like an id of 0 or below: the user is told. An unknown module code
    // further down ends without a message.
    if (!jrnl || jrnl->AsInteger() <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有与此凭证相关联的日记账条目！"));
        return;
    }
    const QString code = QXDllExport::ObjTypeToModuleCode(2101);
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, ownerHandle, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(jrnl->AsInteger()));
}

// Builds the text in three steps, for example "DocNum = 5", "MakerID = 2" and "DocNum" give "WHERE
// DocNum = 5 AND MakerID = 2 ORDER BY DocNum".
QString NavigationCommand(const QString& whereText, const QString& restriction, const QString& orderText)
{
    QString where = whereText.trimmed();
    if (!where.isEmpty() && !where.toUpper().startsWith(QLatin1String("WHERE ")))
        where = QStringLiteral("WHERE ") + where;
    // Filled before the restriction is added, so the " AND " below has a condition to follow.
    if (where.isEmpty())
        where = QStringLiteral("WHERE DocStatus <> 'CL' AND DocStatus <> 'CA'");
    if (!restriction.isEmpty())
        where += QStringLiteral(" AND ") + restriction;
    QString order = orderText.trimmed();
    if (order.isEmpty())
        order = QStringLiteral(" ORDER BY DocDate, DocNum");
    else if (order.toUpper().startsWith(QLatin1String("ORDER BY")))
        order = u' ' + order;
    else
        order = QStringLiteral(" ORDER BY ") + order;
    return where + order;
}

bool OthersPending(const QList<ClientDataSet*>& registered, const ClientDataSet& items)
{
    for (ClientDataSet* ds : registered) {
        // Posting comes before the count so that an edit still open in the row is counted too. The
        // loop ends at the first dataset with changes; those after it are not posted by this call.
        PostChanges(*ds);
        if (ds != &items && ds->Active() && ds->ChangeCount() > 0)
            return true;
    }
    return false;
}

bool BeforeOpenPeriod(const ClientDataSet& e)
{
    if (!QXDllExport::SysInitInfoData || !HasRow(e))
        return false;
    if (e.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG"))
        return false;
    const ClientDataSet& init = *QXDllExport::SysInitInfoData;
    const Field* stop = init.FindField(QStringLiteral("StopAutoPost"));
    const Field* from = init.FindField(QStringLiteral("GLNowPostingFrom"));
    const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
    // A missing StopAutoPost field counts as posting switched on, while a missing or null date
    // gives false. Only the calendar days are compared, so a draft dated on the first open day
    // itself is not before it.
    return !(stop && stop->AsBoolean()) && from && !from->IsNull() && !docDate.IsNull() &&
           docDate.Value().ToDateTime().Date() < from->Value().ToDateTime().Date();
}

bool InClosedStockPeriod(int objType, const ClientDataSet& e)
{
    // Tested first, so this type gets false whatever its date.
    if (objType == 3509 || !QXDllExport::SysInitInfoData || !HasRow(e))
        return false;
    const ClientDataSet& init = *QXDllExport::SysInitInfoData;
    const Field* started = init.FindField(QStringLiteral("InvStartPeriodID"));
    const Field* from = init.FindField(QStringLiteral("KCPostingFrom"));
    const Field* docDate = e.FindField(QStringLiteral("DocDate"));
    // An InvStartPeriodID of 0 means no closed period, whatever KCPostingFrom holds. As in
    // BeforeOpenPeriod, the boundary day itself is still open.
    return started && started->AsInteger() > 0 && from && !from->IsNull() && docDate && !docDate->IsNull() &&
           docDate->Value().ToDateTime().Date() < from->Value().ToDateTime().Date();
}

void RequireEntryRight(int accessLevel)
{
    if (accessLevel != 1 && accessLevel != 2)
        throw platform::Error(QStringLiteral("操作权限限制！"));
}

bool OtherMaker(const ClientDataSet& e)
{
    const Field* maker = e.FindField(QStringLiteral("MakerID"));
    // The ids are compared as text; a header without a MakerID field is never treated as another
    // user's.
    return SessionFlag(QStringLiteral("ModifyLimit")) && maker && maker->AsString() != QXDllExport::GetUserID();
}

void OpenLinkedDocument(const ClientDataSet& lines, const QString& typeField, const QString& entryField, int ownerHandle)
{
    if (!HasRow(lines) || !lines.FindField(entryField))
        return;
    const int entry = lines.FieldByName(entryField).AsInteger();
    const Field* type = lines.FindField(typeField);
    if (entry <= 0 || !type)
        return;
    const QString module = QXDllExport::ObjTypeToModuleCode(type->AsInteger());
    if (!module.isEmpty())
        QXDllExport::OpenModule(module, ownerHandle, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(entry));
}

// The empty answer carries through the layout functions: LayoutListPath gives no path,
// LoadLayoutList opens the list from its provider and SaveLayoutList writes nothing.
QString PlainLanguage(const QString& language)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
    return plain.match(language).hasMatch() ? language : QString();
}

QString LayoutListPath(const QString& folder, const QString& language, int objType)
{
    const QString lang = PlainLanguage(language);
    if (lang.isEmpty() || folder.isEmpty())
        return QString();
    // The language cannot contain a percent sign here, so the second arg fills only %2. Folder
    // "/app", language "EN" and type 3302 give "/app/env/format/EN/3302.itd".
    return QDir(folder).filePath(QStringLiteral("env/format/%1/%2.itd").arg(lang).arg(objType));
}

QString LoadLayoutList(ClientDataSet& list, int objType)
{
    const QString language = QXDllExport::SysValues.Language;
    const QString file = LayoutListPath(QXFrame::GetInstallPath(), language, objType);
    QString path = file;
    if (!path.isEmpty() && !QFileInfo(path).isFile())
        path = LayoutListPath(platform::InstallLayout::ShareFolder(), language, objType);
    list.Close();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        list.LoadFromFile(path);
        // Answers the install folder's path even when the rows came from the share folder, so a
        // later save creates the install folder's own copy and leaves the shared file as it is.
        return file;
    }
    list.SetCommandText(QString());
    list.Open();
    return file;
}

void SaveLayoutList(ClientDataSet& list, const QString& file)
{
    if (file.isEmpty() || !list.Active())
        return;
    // The language folder may not exist yet, as when the list was read from the share folder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Merged before writing, so the file holds the rows as settled data and not as pending
    // changes.
    list.MergeChangeLog();
    list.SaveToFile(file);
}

void EnsureStandardLayout(ClientDataSet& list)
{
    // When row 1 exists, the search leaves the cursor on it; a closed list is left closed.
    if (!list.Active() || list.Locate(QStringLiteral("ItShow"), platform::Variant(1)))
        return;
    list.Append();
    list.FieldByName(QStringLiteral("ItShow")).SetAsInteger(1);
    list.FieldByName(QStringLiteral("ItShowDesc")).SetAsString(QStringLiteral("默认"));
    if (platform::Field* def = list.FindField(QStringLiteral("DefItem")))
        def->SetAsBoolean(true);
    list.Post();
    // Keeps the added row from counting as a pending change. Nothing is written to disk here; the
    // row reaches the file with the next SaveLayoutList.
    list.MergeChangeLog();
}

int AddNamedLayout(QWidget* owner, ClientDataSet& list, int objType, QString& file)
{
    std::unique_ptr<TShowItNameForm> ask(TQXCustomForm::Create<TShowItNameForm>(owner));
    if (ask->exec() != QDialog::Accepted)
        return 0;
    // Loaded only after the user accepted, so cancelling leaves both the list and file untouched.
    if (!list.Active())
        file = LoadLayoutList(list, objType);
    // Relies on the rows being numbered from 1 without gaps: with layouts 1 and 2 the new one is
    // 3. On an empty list it would be 1, the standard layout's number, hence EnsureStandardLayout
    // beforehand.
    const int number = list.RecordCount() + 1;
    list.Append();
    list.FieldByName(QStringLiteral("ItShow")).SetAsInteger(number);
    list.FieldByName(QStringLiteral("ItShowDesc")).SetValue(ask->ResultValue);
    list.FieldByName(QStringLiteral("DefItem")).SetAsBoolean(false);
    list.Post();
    list.MergeChangeLog();
    SaveLayoutList(list, file);
    return number;
}

bool RunColumnSetup(QWidget* owner, platform::ui::GridView* view, const QString& layoutFile, ClientDataSet& header,
                    ClientDataSet& lines, int objType)
{
    // The dialog works on the caller's header, lines and view directly, so they must stay alive
    // while it is open. It is destroyed on return, after its result was read.
    std::unique_ptr<TDocSetupForm> setup(TQXCustomForm::Create<TDocSetupForm>(owner));
    setup->LayoutFileName = layoutFile;
    setup->SetDataSet(&header);
    setup->LineDataSet = &lines;
    setup->ObjTypeCode = QString::number(objType);
    setup->LoadColumns(view);
    return setup->ShowModal() == QDialog::Accepted;
}

} // namespace EntryModule
