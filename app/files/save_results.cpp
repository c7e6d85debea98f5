/*
 * Saves runs and pictures along one path: a FileNameSource is asked for a place, formatOf picks
 * the format from the suffix or the filter, the data becomes bytes, and write does the file work
 * and shows its own errors. Runs become CSV or a workbook through the core converters; pictures
 * are drawn by the caller's paint function into a PNG image or an SVG generator.
 */
#include "app/files/save_results.h"

#include "core/files/run_workbook.h"
#include "platform/error_box.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace save_file {

namespace {

// The values are the positions of the filters in runFilters and pictureFilters, which is what
// formatOf returns, so the two lists and these enums must keep the same order.
enum RunFormat { Csv, Workbook };
enum PictureFormat { Png, Svg };

// The first filter's suffix on name.
QString suggested(const QString& name, const QStringList& filters)
{
    // Needs a non-empty list; "messungen" with runFilters gives "messungen.csv".
    return name + QLatin1Char('.') + suffixOf(filters.constFirst());
}

} // namespace

QStringList runFilters()
{
    return {QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Excel-Arbeitsmappen (*.xlsx)")};
}

QStringList pictureFilters()
{
    return {QStringLiteral("PNG-Bilder (*.png)"), QStringLiteral("SVG-Grafiken (*.svg)")};
}

void saveRuns(QWidget* parent, const FileNameSource& ask, const QString& title, const QString& name,
              std::span<const core::RunRecord> runs, bool counted, std::string_view source)
{
    const QStringList filters = runFilters();
    const Choice choice = ask(parent, title, suggested(name, filters), filters);
    if (choice.path.isEmpty())
        return;
    // CSV text cannot fail to build, so only the file write can fail, and write reports that
    // itself.
    if (formatOf(choice, filters) == Csv) {
        write(parent, choice.path, core::runsToCsv(runs, counted, source));
        return;
    }
    // The workbook converter reports its failure through this string; nothing is written then, and
    // the box says why.
    std::string error;
    const std::optional<std::string> book = core::runsToWorkbook(runs, counted, error, source);
    if (!book) {
        platform::showErrorBox(parent, QStringLiteral("Die Datei wurde nicht gespeichert: ") +
                                           QString::fromStdString(error));
        return;
    }
    write(parent, choice.path, *book);
}

QByteArray pngBytes(QSize size, const std::function<void(QPainter&)>& paint)
{
    // The image has twice the pixels, and a device pixel ratio of 2 lets paint keep working in the
    // size's own coordinates: 400×300 gives an 800×600 picture. RGB32 starts uninitialised, hence
    // the white fill.
    QImage image(size * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgBytes(QSize size, const QString& title, const std::function<void(QPainter&)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // A browser shows it at the size it has on the screen: 96 of its pixels to the inch.
    svg.setResolution(96);
    // With the view box equal to the size, one unit of the drawing is one SVG user unit.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    {
        QPainter painter(&svg);
        paint(painter);
    }
    // The generator names the font as the program asked for it ("MS Sans Serif", which only
    // our substitutes turn into a face); a viewer elsewhere gets the face that was drawn, and
    // a generic family where it lacks that.
    QString text = QString::fromUtf8(bytes);
    // Rebuilds the text piece by piece: the part before each font-family attribute is copied, and
    // the attribute is replaced by the face QFontInfo resolves for the named font followed by the
    // generic fallback; the rest after the last match is appended.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QString named;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : family.globalMatch(text)) {
        named += QStringView(text).mid(last, match.capturedStart() - last);
        named += QStringLiteral("font-family=\"%1, sans-serif\"")
                     .arg(QFontInfo(QFont(match.captured(1))).family());
        last = match.capturedEnd();
    }
    named += QStringView(text).mid(last);
    return named.toUtf8();
}

void savePicture(QWidget* parent, const FileNameSource& ask, const QString& title,
                 const QString& name, QSize size, const std::function<void(QPainter&)>& paint)
{
    const QStringList filters = pictureFilters();
    const Choice choice = ask(parent, title, suggested(name, filters), filters);
    if (choice.path.isEmpty())
        return;
    // The file's base name becomes the SVG title, such as "balken" for "balken.svg".
    const QByteArray bytes = formatOf(choice, filters) == Png
                                 ? pngBytes(size, paint)
                                 : svgBytes(size, QFileInfo(choice.path).completeBaseName(), paint);
    write(parent, choice.path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace save_file
