#pragma once
// EntryModule: the rules the bill entry base (TBillEntryDM) and the trade
// document base (TDocEntryDM) share outside their save: the quantity rules
// of an object type, the registered datasets, the navigation list's
// command, the pending-change test, the period and maker checks, the
// linked documents a header or line opens, and the named line layout list
// (.itd) with the column set-up.

#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QString>

class QWidget;
namespace platform::ui {
class GridView;
}

namespace EntryModule {

// The quantity rules of an object type from the shell's CDS_ObjType
// (PackCalCase, QtyCalCase, UMRateCase): a rule the type's row gives (not
// blank) replaces the one passed in; no row or no shell list keeps them.
void ReadQuantityRules(int objType, QString& packCalCase, QString& qtyCalCase, QString& umRateCase);

// The registered datasets of a module: the list given, then the header and
// the line dataset when the list names no dataset of their names.
QList<platform::ClientDataSet*> WithHeaderAndLines(const QList<platform::ClientDataSet*>& dataSets,
                                                   platform::ClientDataSet& header, platform::ClientDataSet& lines);

// The navigation list's command text: the condition (prefixed with
// "WHERE " when it lacks it; default the documents neither closed nor
// cancelled), " AND " and the restriction when set, then the order
// (prefixed with " ORDER BY " unless it starts with it; default by date and
// number).
QString NavigationCommand(const QString& where, const QString& restriction, const QString& order);

// Posts every registered dataset's pending edit (dropping edits that
// changed nothing) and answers whether one other than items has changes.
bool OthersPending(const QList<platform::ClientDataSet*>& registered, const platform::ClientDataSet& items);

// A draft dated before the first open GL period while automatic posting is
// on (GLNowPostingFrom, StopAutoPost of CDS_SysInitInfo).
bool BeforeOpenPeriod(const platform::ClientDataSet& header);
// The approval of a document that moves stock (leaves a stock record),
// dated before the first day of the current inventory period (KCPostingFrom
// of CDS_SysInitInfo, the inventory started): its stock period is closed,
// and the approval refuses with ClosedStockPeriodText() before it asks or
// saves; the server's stock movement checks the same under the period's lock.
// The opening stock (3509) is dated before the start and is left to the
// server.
bool InClosedStockPeriod(int objType, const platform::ClientDataSet& header);
// ModifyLimit is on and the header's MakerID is another user's.
bool OtherMaker(const platform::ClientDataSet& header);

// The GL voucher of the header (JrnlID > 0) opened through the voucher
// module; without one the information "没有与此凭证相关联的日记账条目！".
void OpenHeaderJournal(const platform::ClientDataSet& header, int ownerHandle);
// The document a line refers to (its type and id fields: BaseType and
// BaseEntry for the source, TargetType and TargetEntry for the follow-up),
// opened by its module's code with the owner's handle; nothing when the
// line dataset has no current row, lacks a field, or the id is not above 0.
void OpenLinkedDocument(const platform::ClientDataSet& lines, const QString& typeField, const QString& entryField,
                        int ownerHandle);

// The right to change a document (new, edit, state changes): refused
// with "操作权限限制！" unless the access level is 1 or 2.
void RequireEntryRight(int accessLevel);

// The named line layouts: <folder>/env/format/<language>/<objType>.itd;
// empty when the language is no plain folder name (letters, digits, "_",
// at most 16).
QString PlainLanguage(const QString& language);
QString LayoutListPath(const QString& folder, const QString& language, int objType);
// Loads the list from the install folder's file, else the program folder's,
// else opens it from its provider; answers the file it is saved to.
QString LoadLayoutList(platform::ClientDataSet& list, int objType);
void SaveLayoutList(platform::ClientDataSet& list, const QString& file);
// A user without a layout list of the type (none saved yet) has only the
// standard layout 1: an open list without row 1 gets it as "默认" (DefItem
// true), so a display-mode selector names it and a layout saved later
// takes the next number.
void EnsureStandardLayout(platform::ClientDataSet& list);
// Asks for the name of a new named line layout (owner: the dialog's parent)
// and appends it to the list with the next number (the list is loaded
// first when it is closed, and file becomes the file it is saved to), then
// saves the list to file. Answers the new layout's number, 0 when the user
// cancelled.
int AddNamedLayout(QWidget* owner, platform::ClientDataSet& list, int objType, QString& file);

// The document column set-up dialog over the line view (owner: its parent)
// for the layout file, the header and line datasets and the object type;
// true when the user accepted it (the view then holds the new arrangement).
bool RunColumnSetup(QWidget* owner, platform::ui::GridView* view, const QString& layoutFile,
                    platform::ClientDataSet& header, platform::ClientDataSet& lines, int objType);

} // namespace EntryModule
