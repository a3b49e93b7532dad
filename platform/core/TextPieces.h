#pragma once
// Strings made as pieces of one block: the texts of a row read together
// (a delta's or a chart's) cost one allocation instead of one each.

#include <QString>
#include <QStringView>

#include <algorithm>

namespace platform {

// Sets *out[i] to a string of the characters of views[i] for each of the n
// views (none of them empty), all pieces of one block. Each piece is
// followed in the block by a '\0', as a string's characters are, and holds
// the block: changing a piece copies it first, as it does any shared
// string, and the block goes with its last piece.
inline void MakeTextPieces(const QStringView* views, QString* const* out, int n)
{
    qsizetype room = 0;
    for (int i = 0; i < n; ++i)
        room += views[i].size() + 1;
    if (room == 0)
        return;
    QString block(room, Qt::Uninitialized);
    QString::DataPointer& d = block.data_ptr();
    char16_t* at = d.data();
    for (int i = 0; i < n; ++i) {
        const QStringView view = views[i];
        std::copy(view.utf16(), view.utf16() + view.size(), at);
        at[view.size()] = u'\0';
        d.d_ptr()->ref();
        *out[i] = QString(QString::DataPointer(d.d_ptr(), at, view.size()));
        at += view.size() + 1;
    }
}

} // namespace platform
