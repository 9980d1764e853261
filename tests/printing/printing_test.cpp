// The printed recipe page, drawn to PDF files on Letter paper and read back: texts
// at their places in twips (converted to points by pdftotext), bold where bold,
// rules drawn, directions wrapped, long recipes on further pages.
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "PdfText.h"
#include "recipe/recipe_page.h"
#include "platform/Fonts.h"
#include "printing/RecipePrint.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/records.h"

using namespace quillamet;
using quillamet::testing::PdfText;
using quillamet::testing::PdfWord;

namespace {

// Letter paper, so the page origin is known: the viewer's 10505 × 7485 centred on
// 12240 × 15840 twips, then 600 to the left and a quarter of the spare height down.
constexpr double kShiftX = -(600 - (12240 - 10505) / 2.0);  // 267.5
constexpr double kShiftY = (15840 - 7485) / 4.0;            // 2088.75
// (240 − 2088.75) / 2 = −924.375 twips. This is halfway between the paper's top edge, at −kShiftY
// in the viewer's frame, and 240.
constexpr double kTitleTop = (240 - kShiftY) / 2;

// A point is 20 twips, and pdftotext reports its boxes in points.
double Twips(double points) { return points * 20; }

IngredientTable Ingredients() {
    IngredientTable table;
    table.records = {quillamet::testing::Flour(), quillamet::testing::Eggs(), quillamet::testing::Water()};
    return table;
}

// The recipe text is cut from mark::NameEnd on and recomputed against the three test ingredients,
// giving the view that MakeRecipePage prints.
StoredRecipeView View(const std::vector<std::string>& lines, std::string_view directions) {
    const std::string recipe = BuildRecipe("Bread", "4", lines, directions);
    return RecomputeStoredRecipe(recipe.substr(recipe.find(mark::NameEnd)), Ingredients());
}

// A spacer, then a sub-heading, between two ingredients. This lets the line tests check both an
// empty line and a bold heading.
std::vector<std::string> BreadLines() {
    return {IngredientLine("Flour", true, "2", "cup"), SpacerLine(), SubHeadingLine("Glaze"),
            IngredientLine("Eggs", true, "1", "large")};
}

// The words of each printed line, top to bottom, of the words left of the label box.
QStringList ColumnLines(const PdfText& pdf, int page) {
    // Words are grouped by their top in whole twips, so the words on one printed line share a key,
    // and the map sorts the lines from top to bottom.
    std::map<long, QStringList> lines;
    for (const PdfWord& w : pdf.onPage(page)) {
        // Only words whose left edge, moved into the viewer's frame, is left of the label box
        // count. This keeps the nutrition panel out of the column.
        if (Twips(w.box.left()) - kShiftX < recipe_page::kBoxLeft) lines[std::lround(Twips(w.box.top()))] << w.text;
    }
    QStringList out;
    for (const auto& [top, words] : lines) out << words.join(QLatin1Char(' '));
    return out;
}

// The directions' face and size on a PDF printer, measured as the printer measures.
QFontMetricsF DirectionsMetrics(QPrinter& printer) {
    QFont font(QString::fromLatin1(recipe_page::kTextFace.data(), recipe_page::kTextFace.size()));
    font.setPixelSize(200);
    // Measuring against the printer as the paint device makes the widths follow its resolution
    // rather than the screen's, matching what PrintRecipe measures.
    return QFontMetricsF(font, &printer);
}

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private:
    // Every PDF and image the tests write goes here, and the folder is removed with the test
    // object.
    QTemporaryDir m_dir;

    static void useLetter(QPrinter& printer, const QString& file) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // No margins, so the printable area starts at the paper's corner. The kShift constants
        // depend on that.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        printer.setOutputFileName(file);
    }

    PdfText print(const RecipePage& page, const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        useLetter(printer, m_dir.filePath(name));
        // A failed print becomes a PdfText carrying an error, so callers check print and read-back
        // failures the same way.
        if (!printing::PrintRecipe(page, printer)) return {0, {}, {}, QStringLiteral("PrintRecipe failed")};
        return testing::ReadPdf(m_dir.filePath(name));
    }

    // The expected page of a text: WrapDirections with the printer's own measure.
    QStringList wrapped(const std::string& text) {
        // The printer only has to be set up like the one used by print, so that the metrics
        // measure at the same resolution.
        QPrinter printer(QPrinter::HighResolution);
        useLetter(printer, m_dir.filePath(QStringLiteral("measure.pdf")));
        const QFontMetricsF metrics = DirectionsMetrics(printer);
        QStringList out;
        for (const std::string& line :
             WrapDirections(text, recipe_page::kDirectionsWidth, [&](std::string_view t) {
                 return metrics.horizontalAdvance(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
             })) {
            // simplified collapses runs of blanks, as ColumnLines does by joining pdftotext's
            // words with single spaces.
            out << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).simplified();
        }
        return out;
    }

private slots:
    void initTestCase() {
        // Fonts are substituted before anything is printed, so the faces PrintRecipe asks for
        // resolve to installed ones.
        platform::InstallFontSubstitutes();
        QVERIFY(m_dir.isValid());
    }

    void placesTextsAtTheirTwips() {
        const StoredRecipeView view = View(BreadLines(), "Knead.");
        const PdfText pdf = print(MakeRecipePage("Bread", view), QStringLiteral("places.pdf"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        QCOMPARE(pdf.pages, 1);

        // The first word of a text whose first character is not a blank starts at the
        // text's place; " Nutrition Facts" starts one blank further in.
        QFont heading(QStringLiteral("Arial"));
        heading.setPixelSize(285);
        heading.setBold(true);
        // The heading face's blank width is measured so that the expected x of "Nutrition" can add
        // one blank after the text's place.
        const double blank = QFontMetricsF(heading).horizontalAdvance(QLatin1Char(' '));
        struct Place {
            QString word;
            double x, y;
        };
        // Places are in twips in the viewer's frame. The label box starts at x 7875 and its rows
        // at 240 plus an offset, while "Additional" and the first word of the fat line have
        // absolute tops.
        const Place places[] = {
            {QStringLiteral("Bread"), 660, kTitleTop},
            {QStringLiteral("List"), 660, 240},
            {QStringLiteral("Nutrition"), 7875 + 15 + blank, 240 + 525},
            {QStringLiteral("makes"), 7875 + 210, 240 + 1050},
            {QString::fromStdString(view.panel.values.lblCals), 7875 + 1890, 240 + 1620},
            {QStringLiteral("Saturated"), 7875 + 120, 240 + 2850},
            {QString::fromStdString(view.panel.values.lblSFg), 7875 + 1275, 240 + 2850},
            {QString::fromStdString(view.panel.values.lblFP), 7875 + 1890, 240 + 2520},
            {QStringLiteral("*Percent"), 7875 + 120, 240 + 5100},
            {QStringLiteral("Additional"), 7875, 6195},
            {QString::fromStdString(view.panel.additional.fat).section(QLatin1Char(' '), 0, 0), 7875, 6510},
        };
        for (const Place& p : places) {
            // find returns the first match in file order, so a word printed twice is checked at
            // its first place only.
            const PdfWord* w = pdf.find(p.word);
            QVERIFY2(w, qPrintable(p.word));
            // Box edges are converted to twips and moved back by the shift, and must land within 2
            // twips of the expected place.
            QVERIFY2(qAbs(Twips(w->box.left()) - kShiftX - p.x) < 2,
                     qPrintable(p.word + QStringLiteral(" x ") + QString::number(Twips(w->box.left()) - kShiftX)));
            QVERIFY2(qAbs(Twips(w->box.top()) - kShiftY - p.y) < 2,
                     qPrintable(p.word + QStringLiteral(" y ") + QString::number(Twips(w->box.top()) - kShiftY)));
        }
    }

    void listsLinesWithBoldSubHeadings() {
        const PdfText pdf = print(MakeRecipePage("Bread", View(BreadLines(), "Knead.")), QStringLiteral("lines.pdf"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        // The spacer prints no words, so it adds no line here. Its effect is checked by spacing
        // below.
        QCOMPARE(ColumnLines(pdf, 1), (QStringList{QStringLiteral("Bread"), QStringLiteral("List of Ingredients:"),
                                                   QStringLiteral("2 cup Flour"), QStringLiteral("Glaze"),
                                                   QStringLiteral("1 large Eggs"),
                                                   QStringLiteral("Instructions for preparation"),
                                                   QStringLiteral("Knead.")}));
        // The spacer before the sub-heading prints as an empty line; one empty line
        // follows each heading.
        const double flour = pdf.find(QStringLiteral("Flour"))->box.top();
        const double glaze = pdf.find(QStringLiteral("Glaze"))->box.top();
        const double eggs = pdf.find(QStringLiteral("Eggs"))->box.top();
        const double list = pdf.find(QStringLiteral("List"))->box.top();
        // If one line step is eggs − glaze, then Flour to Glaze is two steps: the spacer's line
        // and the heading's. List to Flour is about two steps for the empty line after that
        // heading, and Eggs to Instructions is two steps again.
        QVERIFY(qAbs((glaze - flour) - 2 * (eggs - glaze)) < 0.1);
        QVERIFY(flour - list > 1.9 * (eggs - glaze));
        const double instructions = pdf.find(QStringLiteral("Instructions"))->box.top();
        QVERIFY(qAbs((instructions - eggs) - 2 * (eggs - glaze)) < 0.1);

        struct Weight {
            QString run;
            bool bold;
        };
        // run matches by prefix, so " Sodium" must begin with its blank to pick the bold label run
        // rather than another run.
        const Weight weights[] = {
            {QStringLiteral("Bread"), true},         {QStringLiteral("List of Ingredients:"), true},
            {QStringLiteral("2 cup"), false},        {QStringLiteral("Glaze"), true},
            {QStringLiteral("1 large"), false},      {QStringLiteral("Instructions for preparation"), true},
            {QStringLiteral("Knead."), false},       {QStringLiteral("Additional Information:"), true},
            {QStringLiteral("Saturated Fat"), false}, {QStringLiteral(" Sodium"), true},
        };
        for (const Weight& w : weights) {
            const auto* run = pdf.run(w.run);
            QVERIFY2(run, qPrintable(w.run));
            QVERIFY2(run->bold == w.bold, qPrintable(w.run));
        }
    }

    void wrapsDirectionsAtTheColumn() {
        // A typed line break, a paragraph that wraps, and a word wider than a line.
        const std::string text =
            "Heat the oven.\r\nMix the flour with the eggs and a little water, then knead the dough on a "
            "floured board for ten minutes until it is smooth and springs back when pressed with a finger; "
            "cover it and let it rise. Supercalifragilisticexpialidocious" +
            std::string(60, 'o') + " end.";
        const PdfText pdf = print(MakeRecipePage("Bread", View(BreadLines(), text)), QStringLiteral("wrap.pdf"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        const QStringList column = ColumnLines(pdf, 1);
        const QStringList expected = wrapped(text);
        // Setting QUILLAMET_KEEP_PDF prints the expected lines and copies the PDF out of the
        // temporary folder, so a failure can be inspected.
        if (qEnvironmentVariableIsSet("QUILLAMET_KEEP_PDF")) {
            qDebug() << expected;
            QFile::copy(m_dir.filePath(QStringLiteral("wrap.pdf")), QStringLiteral("/tmp/viewer_wrap.pdf"));
        }
        QVERIFY(expected.size() >= 5);
        // Everything after the directions heading in the column must equal the wrap computed with
        // the printer's own measure.
        QCOMPARE(column.mid(column.indexOf(QStringLiteral("Instructions for preparation")) + 1), expected);
        QCOMPARE(expected.first(), QStringLiteral("Heat the oven."));

        // Every directions line starts at the column's left and stays within its width.
        const double instructionsTop = pdf.find(QStringLiteral("Instructions"))->box.top();
        for (const PdfWord& w : pdf.onPage(1)) {
            const double left = Twips(w.box.left()) - kShiftX;
            // Only words below the directions heading and left of the box are directions words.
            // Their right edges must stay within the column, which starts at 660, with 1 twip of
            // slack.
            if (w.box.top() <= instructionsTop || left >= recipe_page::kBoxLeft) continue;
            QVERIFY2(Twips(w.box.right()) - kShiftX <= 660 + recipe_page::kDirectionsWidth + 1, qPrintable(w.text));
        }
        // Mix starts the line after the typed break, so both lines must start at the column's left
        // edge.
        for (const QString& first : {QStringLiteral("Heat"), QStringLiteral("Mix")}) {
            QVERIFY(qAbs(Twips(pdf.find(first)->box.left()) - kShiftX - 660) < 1);
        }
    }

    void directionsEndingAtAFullLinePrintTheLastWordAlone() {
        QPrinter printer(QPrinter::HighResolution);
        useLetter(printer, m_dir.filePath(QStringLiteral("measure.pdf")));
        const QFontMetricsF metrics = DirectionsMetrics(printer);
        // Words that fit, then letters until the last one fills the line.
        QString text = QStringLiteral("Stir the sauce gently and");
        QString last = QStringLiteral(" w");
        while (metrics.horizontalAdvance(text + last) < recipe_page::kDirectionsWidth) last += QLatin1Char('w');
        text += last;

        const PdfText pdf = print(MakeRecipePage("Bread", View(BreadLines(), text.toStdString())),
                                  QStringLiteral("full.pdf"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        const QStringList column = ColumnLines(pdf, 1);
        // The last word must sit alone on the final printed line, below the words that fit.
        QCOMPARE(column.mid(column.size() - 2),
                 (QStringList{QStringLiteral("Stir the sauce gently and"), last.trimmed()}));
    }

    void noAdditionalBlockWithoutCalories() {
        // Water alone gives a recipe without calories, so neither word of the additional block's
        // heading may appear anywhere.
        const PdfText water =
            print(MakeRecipePage("Ice", View({IngredientLine("Water", true, "1", "cup")}, "Freeze.")),
                  QStringLiteral("water.pdf"));
        QVERIFY2(water.error.isEmpty(), qPrintable(water.error));
        QVERIFY(water.find(QStringLiteral("Ice")));
        QVERIFY(!water.find(QStringLiteral("Additional")));
        QVERIFY(!water.find(QStringLiteral("Information:")));
    }

    // Counting entered calories, the page shows them and carries the note one line
    // under the additional lines; counting the default way, neither.
    void caloriesAsEnteredArePrintedWithTheirNote() {
        IngredientTable table;
        table.records = {quillamet::testing::RedWine()};
        const std::string recipe =
            BuildRecipe("Sangria", "1", {IngredientLine("Red wine", true, "1", "glass")}, "Pour.");
        const std::string_view text = std::string_view(recipe).substr(recipe.find(mark::NameEnd));
        // Matches a word only at a place, within 2 twips in both directions. A value printed
        // elsewhere on the page does not count.
        const auto wordAt = [](const PdfText& pdf, const QString& word, double x, double y) {
            for (const PdfWord& w : pdf.words) {
                if (w.text == word && qAbs(Twips(w.box.left()) - kShiftX - x) < 2 &&
                    qAbs(Twips(w.box.top()) - kShiftY - y) < 2) {
                    return true;
                }
            }
            return false;
        };
        const double calories = recipe_page::kBoxTop + 1620;
        const double note = recipe_page::kCaloriesNoteTop;

        // The same recipe is printed in the default mode and in CaloriesMode::Entered, so the
        // calories value and the note differ only by the mode.
        const PdfText derived = print(MakeRecipePage("Sangria", RecomputeStoredRecipe(text, table)),
                                      QStringLiteral("derived.pdf"));
        QVERIFY2(derived.error.isEmpty(), qPrintable(derived.error));
        QVERIFY(wordAt(derived, QStringLiteral("26"), 7875 + 1890, calories));
        QVERIFY(!derived.find(QStringLiteral("entered")));

        const PdfText entered =
            print(MakeRecipePage("Sangria", RecomputeStoredRecipe(text, table, CaloriesMode::Entered)),
                  QStringLiteral("entered.pdf"));
        QVERIFY2(entered.error.isEmpty(), qPrintable(entered.error));
        QVERIFY(wordAt(entered, QStringLiteral("125"), 7875 + 1890, calories));
        QVERIFY(wordAt(entered, QStringLiteral("Calories"), 7875, note));
        const PdfWord* last = entered.find(QStringLiteral("entered"));
        QVERIFY(last);
        // The last word of the note sits on the note's line, so the note is one line and not
        // wrapped.
        QVERIFY(qAbs(Twips(last->box.top()) - kShiftY - note) < 2);
        const quillamet::testing::PdfRun* run = entered.run(QStringLiteral("Calories as entered"));
        QVERIFY(run);
        // The note is printed in the regular weight, unlike the additional block's heading.
        QVERIFY(!run->bold);
    }

    void longRecipeGoesOnOnANewPage() {
        std::vector<std::string> lines;
        // 200 ingredient lines and 40 repeated sentences are enough to fill more than two pages.
        for (int i = 1; i <= 200; ++i) lines.push_back(IngredientLine("Flour", true, std::to_string(i), "cup"));
        std::string directions;
        for (int i = 0; i < 40; ++i) directions += "Stir the pot once more and taste it. ";
        const PdfText pdf = print(MakeRecipePage("Big Bread", View(lines, directions)), QStringLiteral("long.pdf"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        QVERIFY(pdf.pages >= 3);

        // Every line once, in order, across the pages; none below the paper's bottom
        // margin, and each page after the first starts where the title stood.
        QStringList all;
        for (int page = 1; page <= pdf.pages; ++page) {
            const QStringList column = ColumnLines(pdf, page);
            all << column;
            // Bottoms are in the paper's own frame. The bottom margin equals the title's distance
            // above 240, that is 15840 − 1164.375 = 14675.625 twips, with 1 twip of slack.
            for (const PdfWord& w : pdf.onPage(page)) QVERIFY(Twips(w.box.bottom()) < 15840 - (240 - kTitleTop) + 1);
            if (page > 1) {
                // The first word in file order on a later page must sit where the title stood on
                // the first page, at the column's left.
                const PdfWord first = pdf.onPage(page).first();
                QVERIFY(qAbs(Twips(first.box.top()) - kShiftY - kTitleTop) < 1);
                QVERIFY(qAbs(Twips(first.box.left()) - kShiftX - 660) < 1);
            }
        }
        // Joining the column lines of every page, the heading must be followed by all 200 lines in
        // order, the directions heading, then the wrapped directions.
        qsizetype at = all.indexOf(QStringLiteral("List of Ingredients:"));
        QVERIFY(at > 0);
        for (int i = 1; i <= 200; ++i) QCOMPARE(all.value(at + i), QStringLiteral("%1 cup Flour").arg(i));
        QCOMPARE(all.value(at + 201), QStringLiteral("Instructions for preparation"));
        QCOMPARE(all.mid(at + 202), wrapped(directions));
    }

    void drawsTheBoxAndRulesToItsEdge() {
        QPrinter printer(QPrinter::HighResolution);
        const QString file = m_dir.filePath(QStringLiteral("rules.pdf"));
        useLetter(printer, file);
        QVERIFY(printing::PrintRecipe(MakeRecipePage("Bread", View(BreadLines(), "Knead.")), printer));
        // 288 dots per inch: 5 twips a pixel.
        const QString image = m_dir.filePath(QStringLiteral("rules"));
        // At 288 dots an inch, a pixel is 1440 / 288 = 5 twips. -singlefile writes one rules.pgm
        // with no page suffix.
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-gray"),
                                    QStringLiteral("-singlefile"), file, image}),
                 0);
        const QImage page(image + QStringLiteral(".pgm"));
        QVERIFY(!page.isNull());
        // Darkest pixel in a small square around a place on the page.
        const auto ink = [&](double x, double y) {
            int darkest = 255;
            const int cx = static_cast<int>((x + kShiftX) / 5);
            const int cy = static_cast<int>((y + kShiftY) / 5);
            for (int dy = -1; dy <= 1; ++dy) darkest = qMin(darkest, qGray(page.pixel(cx, cy + dy)));
            return 255 - darkest;
        };
        // Rules reach past the screen's 2520 to the box's edge at 2535.
        const double nearEdge = 7875 + 2524;
        // Each top is a rule's offset below the box top at 240. Each rule must show ink at 2524,
        // past the screen's 2520.
        for (const double top : {1365, 1575, 1860, 2160, 2430, 2790, 3150, 3510, 3855, 4380, 4710, 5100}) {
            QVERIFY2(ink(nearEdge, 240 + top) > 60, qPrintable(QString::number(top)));
        }
        // No rule under the name line; the box's own edges.
        QVERIFY(ink(nearEdge, 240 + 525) < 20);
        QVERIFY(ink(nearEdge, 240 + 700) < 20);
        // The box's top and bottom edges at 240 and 240 + 5790, and its left and right edges at
        // 7875 and 7875 + 2535.
        QVERIFY(ink(7875 + 1200, 240) > 60);
        QVERIFY(ink(7875 + 1200, 240 + 5790) > 60);
        QVERIFY(ink(7875, 240 + 700) > 60);
        QVERIFY(ink(7875 + 2535, 240 + 700) > 60);
    }

    void aFileThatCannotBeWrittenIsReported() {
        QPrinter printer(QPrinter::HighResolution);
        // The folder does not exist, so the PDF cannot be written and PrintRecipe must report
        // false.
        useLetter(printer, m_dir.filePath(QStringLiteral("no such folder/recipe.pdf")));
        QVERIFY(!printing::PrintRecipe(MakeRecipePage("Bread", View(BreadLines(), "Knead.")), printer));
    }
};

// Builds the application object that QPrinter and the fonts need, then runs every private slot in
// order.
QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
