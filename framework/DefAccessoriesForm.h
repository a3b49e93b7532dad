#pragma once
// The attachments dialog ("附件") of a document, a document line or any
// object named by a GUID. Each attachment is a row of QX_DMAccessories
// (table T0000060) with its title, remark, uploader and approver; the file
// itself lies in the server's attachment folder under its stored name
// (AccessoryFiles.h) and moves only when the attachments are saved (up)
// or opened and downloaded (down, into the local copy).
//
// What the user may do follows his access level for the object type
// (CheckRight): 1 full (edit, add, approve, delete), 2 draft (edit, add,
// delete rows not approved), 3 read only (open, download, add), 0 nothing.
// The uploader and approver columns are the system's: no level types them.
//
// Saving is one server transaction. A failed save rolls the rows back on
// the server and leaves the dialog's rows as they were before it (files
// still to upload stay so), so the next save uploads them again.
//
// The file dialogs and the desktop's open action go through the static
// hooks below, so callers (and tests) can answer them; empty hooks use
// QFileDialog and QDesktopServices.

#include "framework/QXDialogForms.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridView;
} // namespace ui
} // namespace platform

class TDefAccessoriesForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TDefAccessoriesForm(QWidget* parent = nullptr);
    ~TDefAccessoriesForm() override;

    // Object type, entry id (0: none), object GUID (empty: none), line id
    // (0: none); reads the user's access level for the object type.
    void SetParams(int objType, int entryID, const QString& objGUID, int itemID);
    // The title line: " " + name + "：附件维护".
    void SetTitle(const QString& name);

    // "WHERE ObjType = t[ AND EntryID = e][ AND ItemID = i][ AND ObjGUID =
    // 'g'] ORDER BY IndexNo"; the GUID a quoted literal, quotes doubled.
    static QString BuildCommandText(int objType, int entryID, const QString& objGUID, int itemID);

    // ---- the steps of showing and of the buttons
    // Reads the object's attachments (done whenever the dialog is shown).
    void LoadAttachments();
    // "添加" with the files chosen: one new row each, in order.
    void AddFiles(const QStringList& paths);
    // The "附件" cell button with the file chosen (empty: none chosen).
    void ReplaceFile(const QString& path);
    // "查阅": false (after the error message) when the stored file cannot be fetched.
    bool OpenAttachment();
    // "下载" into target (empty: nothing); false when there is no source.
    bool DownloadAttachment(const QString& target);
    // "审核" / "反审核" after the question.
    void ApproveAttachment();
    // "删除" after the question; the rows are numbered again.
    void DeleteAttachment();
    // "保存附件": true when the rows and files are on the server.
    bool SaveAttachments();
    // "关闭附近维护": the save question when changes are pending; false
    // when the dialog stays open.
    bool CloseDialog();
    void UpdateButtons();

    bool Modified();
    int AccessLevel() const { return m_accessLevel; }
    int ObjType() const { return m_objType; }
    int EntryID() const { return m_entryID; }
    const QString& ObjGUID() const { return m_objGUID; }
    int ItemID() const { return m_itemID; }
    // Rows in the dialog (ShowAccessories returns it).
    int AttachmentCount() const;
    // The stored name of the current row.
    QString CurrentStoredName() const;

    platform::ClientDataSet* cdsData() const { return m_data; }
    platform::ui::GridView* gdbDataView() const { return m_view; }
    QLabel* lbTitle() const { return m_title; }
    TQXBitBtn* btnOpen() const { return m_open; }
    TQXBitBtn* btnDownload() const { return m_download; }
    TQXBitBtn* btnAdd() const { return m_add; }
    TQXBitBtn* btnApprove() const { return m_approve; }
    TQXBitBtn* btnDelete() const { return m_delete; }
    TQXBitBtn* btnFirst() const { return m_first; }
    TQXBitBtn* btnPrior() const { return m_prior; }
    TQXBitBtn* btnNext() const { return m_next; }
    TQXBitBtn* btnLast() const { return m_last; }
    TQXBitBtn* btnSave() const { return m_save; }
    TQXBitBtn* btnClose() const { return m_close; }

    // Files to attach ("选择附件"; several: "添加", one: the cell button).
    static std::function<QStringList(QWidget* parent, bool several)> ChooseFiles;
    // The download target for a proposed file name; empty: cancelled.
    static std::function<QString(QWidget* parent, const QString& proposed)> ChooseTarget;
    // Opens a file with the desktop's application for it.
    static std::function<bool(const QString& path)> OpenFile;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnNewRecord(platform::ClientDataSet& ds);
    void Edited();
    void SetFileOfRow(const QString& path);
    void Renumber();
    // The file behind the current row: the chosen one for rows not yet
    // uploaded, else the fetched local copy; empty after the error message.
    QString SourceFile();

    platform::ClientDataSet* m_data = nullptr;
    platform::ui::Grid* m_grid = nullptr;
    platform::ui::GridView* m_view = nullptr;
    QLabel* m_title = nullptr;
    TQXBitBtn* m_open = nullptr;
    TQXBitBtn* m_download = nullptr;
    TQXBitBtn* m_add = nullptr;
    TQXBitBtn* m_approve = nullptr;
    TQXBitBtn* m_delete = nullptr;
    TQXBitBtn* m_first = nullptr;
    TQXBitBtn* m_prior = nullptr;
    TQXBitBtn* m_next = nullptr;
    TQXBitBtn* m_last = nullptr;
    TQXBitBtn* m_save = nullptr;
    TQXBitBtn* m_close = nullptr;

    int m_objType = 0;
    int m_entryID = 0;
    QString m_objGUID;
    int m_itemID = 0;
    int m_accessLevel = 0;
    bool m_loading = false;
    bool m_closing = false;
};
