#pragma once
// TAccessoriesPage: the attachments page ("附件") of a record dialog (items,
// customers, suppliers). Its rows are the dialog's dataset over
// QX_DMAccessories for one object type and record; the files travel with
// the record's own save, not with a save of their own:
//
// - The rights level of the record dialog (1 full, 2 draft, 3 read only,
//   0 none) decides the buttons: "查阅"/"下载" at 1–3, "添加", editing and
//   "删除" (unapproved rows) at 1–2, "审核"/"反审核" at 1.
// - StampForSave, inside the record's save: every row takes the record's
//   id; rows whose file is new or replaced are stamped with the uploader
//   and the time, state "Y", and their file goes to the server under its
//   stored name. A file uploaded once (same row, same chosen file) is not
//   sent again when a failed save is retried; the server keeps what was
//   uploaded before a failure. Restore puts the rows back after a failed
//   save, Saved merges them after a commit.
// - The file dialogs and the desktop's open action are the attachments
//   dialog's hooks (TDefAccessoriesForm::ChooseFiles, ChooseTarget,
//   OpenFile), so one answer serves every attachment page.

#include "platform/data/ClientDataSet.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TAccessoriesPage : public QWidget {
    Q_OBJECT
public:
    // rows: the dialog's dataset (provider QX_DMAccessories, connection set).
    TAccessoriesPage(QWidget* parent, platform::ClientDataSet* rows, int objType);
    ~TAccessoriesPage() override;

    void SetRightLevel(int level);
    int RightLevel() const { return m_level; }
    // Reads the record's rows ("WHERE ObjType = t AND EntryID = id ORDER BY
    // IndexNo"); every row shows "已指定".
    void Load(int entryID);

    void AddFiles(const QStringList& paths);
    void ReplaceFile(const QString& path);
    bool OpenAttachment();
    bool DownloadAttachment(const QString& target);
    // "审核"/"反审核" and "删除" after their questions.
    void ApproveAttachment();
    void DeleteAttachment();
    void UpdateButtons();

    // The record's save: see above. Returns the number of rows.
    int StampForSave(int entryID);
    void Restore();
    void Saved();
    // Files sent to the server since the last Saved.
    int UploadCount() const { return m_uploads; }

    platform::ClientDataSet* Rows() const { return m_rows; }
    platform::ui::GridView* View() const { return m_view; }
    QLabel* lbNoAccessories = nullptr;
    TQXBitBtn* btnOpen = nullptr;
    TQXBitBtn* btnDownload = nullptr;
    TQXBitBtn* btnAdd = nullptr;
    TQXBitBtn* btnApprove = nullptr;
    TQXBitBtn* btnDelete = nullptr;
    TQXBitBtn* btnFirst = nullptr;
    TQXBitBtn* btnPrior = nullptr;
    TQXBitBtn* btnNext = nullptr;
    TQXBitBtn* btnLast = nullptr;

    // Set while the record dialog fills or saves its rows: no button update.
    bool FUpdating = false;

private:
    void NewRow(platform::ClientDataSet& ds);
    void Guarded(void (TAccessoriesPage::*step)());
    void OpenAttachmentStep();
    // The current row's file (chosen, or fetched); empty after the error
    // message, or without rows or a reading level.
    QString SourceFile();

    platform::ClientDataSet* m_rows = nullptr;
    platform::ui::Grid* m_grid = nullptr;
    platform::ui::GridView* m_view = nullptr;
    int m_objType = 0;
    int m_entryID = 0;
    int m_level = 0;
    int m_uploads = 0;
    // "AccessoriesID|chosen path" of files the server already holds.
    QSet<QString> m_uploaded;
    platform::DataSetSnapshot m_before;
    bool m_haveBefore = false;
};
