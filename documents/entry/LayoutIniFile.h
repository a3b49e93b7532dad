#pragma once
// The ini text of the column layout files (.its): sections in file order,
// each with its keys in file order, read and written as UTF-8. Section
// names may hold "/", ":" and spaces; a value runs to the end of its line.
// Keys are matched without regard to case; writing keeps the order in
// which sections and keys were added.

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

class TLayoutIniFile {
public:
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> values;
        // Appends a key (or replaces the value of one already there).
        void Write(const QString& key, const QString& value);
        QString Read(const QString& key, const QString& fallback = QString()) const;
    };

    QList<Section> sections;

    Section& AddSection(const QString& name);
    const Section* FindSection(const QString& name) const;

    QByteArray ToText() const;
    static TLayoutIniFile FromText(const QByteArray& text);
    // False when the file does not exist; throws platform::IoError when it
    // cannot be read.
    bool Load(const QString& path);
    // Replaces the file; throws platform::IoError when it cannot be written.
    void Save(const QString& path) const;
};
