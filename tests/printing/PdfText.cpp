/*
 * Reads a PDF back for tests by running two Poppler tools and parsing what each writes to standard
 * output. pdftotext -bbox yields every word with its page and box, and pdftohtml -xml yields text
 * runs, marked bold when their font's full name contains "Bold". ReadPdf fills one PdfText from
 * both tools in turn and stops at the first one that fails, leaving the reason in error. onPage,
 * find and run then search the filled lists linearly in file order.
 */
#include "PdfText.h"

#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>

namespace quillamet::testing {

namespace {

// Waits up to 30 seconds. A timeout, a program that cannot be started or a nonzero exit stores the
// tool's name and its standard error in error and yields empty output.
QByteArray Run(const QString& program, const QStringList& arguments, QString& error) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return process.readAllStandardOutput();
}

// Pages are counted as their elements open, so each word gets the number of the latest page,
// starting at 1. The box is built from the xMin/yMin and xMax/yMax corners, in points.
void ReadWords(const QByteArray& xhtml, PdfText& out) {
    QXmlStreamReader xml(xhtml);
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x0 = a.value(QLatin1String("xMin")).toDouble();
            const double y0 = a.value(QLatin1String("yMin")).toDouble();
            const double x1 = a.value(QLatin1String("xMax")).toDouble();
            const double y1 = a.value(QLatin1String("yMax")).toDouble();
            out.words.push_back({page, QRectF(QPointF(x0, y0), QPointF(x1, y1)), xml.readElementText()});
        }
    }
    out.pages = page;
}

// Fontspecs map a font id to whether the family names a bold face. Text elements look up their
// font attribute, and an id not seen yet reads as not bold. IncludeChildElements keeps the text
// inside nested markup such as <b> as part of the run.
void ReadRuns(const QByteArray& xmlText, PdfText& out) {
    QXmlStreamReader xml(xmlText);
    QHash<QString, bool> boldFonts;
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            page = a.value(QLatin1String("number")).toInt();
        } else if (xml.name() == QLatin1String("fontspec")) {
            boldFonts.insert(a.value(QLatin1String("id")).toString(),
                             a.value(QLatin1String("family")).contains(QLatin1String("Bold")));
        } else if (xml.name() == QLatin1String("text")) {
            PdfRun run;
            run.page = page;
            run.top = a.value(QLatin1String("top")).toDouble();
            run.left = a.value(QLatin1String("left")).toDouble();
            run.bold = boldFonts.value(a.value(QLatin1String("font")).toString());
            run.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            out.runs.push_back(run);
        }
    }
}

}  // namespace

// Keeps the file order of words, which pdftotext writes in reading order.
QList<PdfWord> PdfText::onPage(int page) const {
    QList<PdfWord> result;
    for (const PdfWord& w : words) {
        if (w.page == page) result.push_back(w);
    }
    return result;
}

// The pointer refers into words and stays valid only while that list is unchanged.
const PdfWord* PdfText::find(const QString& text, qsizetype from) const {
    for (qsizetype i = from; i < words.size(); ++i) {
        if (words[i].text == text) return &words[i];
    }
    return nullptr;
}

// A prefix match, so the first run in file order that starts with text wins, even if it goes on
// further.
const PdfRun* PdfText::run(const QString& text) const {
    for (const PdfRun& r : runs) {
        if (r.text.startsWith(text)) return &r;
    }
    return nullptr;
}

PdfText ReadPdf(const QString& fileName) {
    PdfText out;
    // "-" sends the output to standard output, where Run collects it.
    const QByteArray words = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")},
                                 out.error);
    // The error is checked after each tool, so a failure leaves the later lists empty.
    if (!out.error.isEmpty()) return out;
    ReadWords(words, out);
    // Fonts per text run; -i leaves the images out, -hidden keeps nothing back.
    const QByteArray runs = Run(QStringLiteral("pdftohtml"),
                                {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                 QStringLiteral("-q"), QStringLiteral("-fontfullname"), fileName},
                                out.error);
    if (!out.error.isEmpty()) return out;
    ReadRuns(runs, out);
    return out;
}

}  // namespace quillamet::testing
