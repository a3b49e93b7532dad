/*
 * Turns ini text into an ordered list of sections and back, so that sections and keys come out in
 * the order they were first met. FromText works line by line, opening sections through AddSection
 * and storing keys through Write; both look for an existing name without regard to case before
 * they append. ToText walks the same lists into UTF-8 bytes. Load and Save add the file access and
 * turn its failures into platform::IoError.
 */
#include "documents/entry/LayoutIniFile.h"

#include "platform/core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

void TLayoutIniFile::Section::Write(const QString& key, const QString& value)
{
    for (auto& [k, v] : values) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    values.append({key, value});
}

QString TLayoutIniFile::Section::Read(const QString& key, const QString& fallback) const
{
    for (const auto& [k, v] : values) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    }
    return fallback;
}

TLayoutIniFile::Section& TLayoutIniFile::AddSection(const QString& name)
{
    for (Section& s : sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    sections.append(Section{name, {}});
    // The reference points into the list, so a later AddSection that appends may move the sections
    // and leave it dangling.
    return sections.last();
}

const TLayoutIniFile::Section* TLayoutIniFile::FindSection(const QString& name) const
{
    for (const Section& s : sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QByteArray TLayoutIniFile::ToText() const
{
    QString text;
    for (const Section& s : sections) {
        text += u'[' + s.name + QStringLiteral("]\r\n");
        for (const auto& [k, v] : s.values) {
            // A line break in a value would start a new key when read.
            QString value = v;
            value.replace(u'\r', u' ').replace(u'\n', u' ');
            text += k + u'=' + value + QStringLiteral("\r\n");
        }
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

TLayoutIniFile TLayoutIniFile::FromText(const QByteArray& bytes)
{
    TLayoutIniFile file;
    QString text = QString::fromUtf8(bytes);
    // A byte order mark is not white space to trimmed() and would hide a "[" at the start of the
    // text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section* current = nullptr;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            current = &file.AddSection(trimmed.mid(1, trimmed.size() - 2));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Dropped are lines before the first section, without "=" or starting with it. The first
        // "=" splits, so "a=b=c" gives key a and value b=c.
        if (!current || eq <= 0)
            continue;
        current->Write(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return file;
}

bool TLayoutIniFile::Load(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return false;
    // The object is assigned only after a successful open, so a failed Load keeps the sections it
    // had.
    if (!f.open(QIODevice::ReadOnly))
        throw platform::IoError(QStringLiteral("不能读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
    *this = FromText(f.readAll());
    return true;
}

void TLayoutIniFile::Save(const QString& path) const
{
    QSaveFile f(path);
    // QSaveFile replaces the target only at commit, so a failed write leaves the old file in
    // place.
    if (!f.open(QIODevice::WriteOnly) || f.write(ToText()) < 0 || !f.commit())
        throw platform::IoError(QStringLiteral("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
}
