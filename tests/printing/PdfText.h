#pragma once
// The words of a PDF file with their places, as pdftotext -bbox reads them, and the
// fonts of its text runs as pdftohtml -xml reads them.

#include <QList>
#include <QRectF>
#include <QString>

namespace quillamet::testing {

struct PdfWord {
    int page = 0;     // from 1
    QRectF box;       // points from the page's top-left corner
    QString text;
};

struct PdfRun {
    int page = 0;
    double top = 0;   // points
    double left = 0;
    QString text;
    bool bold = false;
};

struct PdfText {
    int pages = 0;
    QList<PdfWord> words;
    QList<PdfRun> runs;
    QString error;  // why the file could not be read

    // The words of a page in reading order.
    QList<PdfWord> onPage(int page) const;
    // The first word with this text at or after `from` (in file order), or nothing.
    const PdfWord* find(const QString& text, qsizetype from = 0) const;
    // The run that starts with this text.
    const PdfRun* run(const QString& text) const;
};

PdfText ReadPdf(const QString& fileName);

}  // namespace quillamet::testing
