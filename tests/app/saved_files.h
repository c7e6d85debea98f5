#pragma once

// What tests read back from the files the window saves: CSV lines and the runs of a workbook,
// the workbook read by a reader that is not ours (openpyxl).

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace testing_support {

// The lines of a file, each split at its commas; empty when it cannot be read.
inline std::vector<QStringList> csvRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<QStringList> rows;
    const QByteArray text = file.readAll();
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty())
            rows.push_back(QString::fromUtf8(line).split(u','));
    return rows;
}

// The sheet "Läufe" of a workbook as openpyxl reads it: its rows, each a list of cells with
// "value" and "type"; empty when it cannot be read.
inline QJsonArray workbookRuns(const QString& path)
{
    // openpyxl goes by the suffix; the content decides here.
    const QString copy = path + QStringLiteral(".gelesen.xlsx");
    QFile::remove(copy);
    QFile::copy(path, copy);
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_WORKBOOK), copy});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    return book[QStringLiteral("content")][QStringLiteral("Läufe")][QStringLiteral("rows")]
        .toArray();
}

} // namespace testing_support
