#pragma once

#include "app/files/save_file.h"
#include "core/measuring/run_record.h"

#include <QSize>
#include <functional>
#include <span>
#include <string_view>

class QPainter;

// What the window and its dialogs save: runs and pictures, each in the format the user chose.
namespace save_file {

// "CSV-Dateien (*.csv)" and "Excel-Arbeitsmappen (*.xlsx)": the batch runner's CSV, or its
// workbook with typed runs and a summary.
QStringList runFilters();

// "PNG-Bilder (*.png)" and "SVG-Grafiken (*.svg)".
QStringList pictureFilters();

// Asks where to save the runs (suggesting name with the first filter's suffix) and writes them
// there in the format that the chosen file's suffix, or else the chosen filter, names; a source
// ("aus Datei beispiel.csv") is written beside every run.
void saveRuns(QWidget* parent, const FileNameSource& ask, const QString& title, const QString& name,
              std::span<const core::RunRecord> runs, bool counted, std::string_view source = {});

// Asks where to save a picture that paint draws in an area of size and writes it there: as a
// PNG of twice that size in pixels, or as SVG.
void savePicture(QWidget* parent, const FileNameSource& ask, const QString& title,
                 const QString& name, QSize size, const std::function<void(QPainter&)>& paint);

// The picture as PNG bytes at twice its size, or as SVG bytes; exposed for tests.
QByteArray pngBytes(QSize size, const std::function<void(QPainter&)>& paint);
QByteArray svgBytes(QSize size, const QString& title, const std::function<void(QPainter&)>& paint);

} // namespace save_file
