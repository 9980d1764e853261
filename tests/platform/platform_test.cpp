// The platform layer: twips, fonts, the command bar, the message and dialog seams,
// help and window centring.
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <QApplication>
#include <QHelpEvent>
#include <QToolButton>
#include <QTimer>

#include <functional>

#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "platform/CenterWindow.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/temp_dir.h"

using namespace quillamet;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using testing::Q;

namespace {

// Writes text as UTF-8 into a file named Quillamet.HLP in folder, replacing any file already
// there. If the open fails, QVERIFY records the failure and returns from this helper only, so the
// calling test goes on.
void WriteHelp(const std::filesystem::path& folder, const QString& text) {
    QFile file(QString::fromStdString((folder / "Quillamet.HLP").string()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Help source for the help tests. The first line comes before any @topic line and so yields no
// topic. The two topics, 340 and 330, follow, and 330 links back to 340 through an href of the
// form help:<number>.
const char* const kSmallHelp =
    "a header line that is not a topic\n"
    "@topic 340 Contents\n<p>All about it</p>\n"
    "@topic 330 Sub-headings\n<p>Headings <a href=\"help:340\">back</a></p>\n";

}  // namespace

class PlatformTest : public testing::GuiTest {
    Q_OBJECT

private slots:
    // Runs once before every slot, so LayoutFont and the printed or shown text resolve the layout
    // families to the installed Liberation faces.
    void initTestCase() { platform::InstallFontSubstitutes(); }

    // Each expected value is twips × dpi / 1440, rounded to the nearest pixel, halves away from
    // zero. For example, 10515 × 96 / 1440 = 701 exactly, 7 × 96 / 1440 ≈ 0.47 gives 0, 15 × 144 /
    // 1440 = 1.5 gives 2, and 10755 × 120 / 1440 = 896.25 gives 896.
    void twipsToPixelsScalesWithDensity_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("a pixel at 96") << 15.0 << 96.0 << 1;
        QTest::newRow("analyser frame width") << 10515.0 << 96.0 << 701;
        QTest::newRow("frame moved up") << -90.0 << 96.0 << -6;
        QTest::newRow("under half a pixel") << 7.0 << 96.0 << 0;
        QTest::newRow("an inch at 144") << 1440.0 << 144.0 << 144;
        QTest::newRow("designed width at 120") << 10755.0 << 120.0 << 896;
        QTest::newRow("half pixel rounds up at 144") << 15.0 << 144.0 << 2;
    }
    void twipsToPixelsScalesWithDensity() {
        QFETCH(double, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(platform::TwipsToPixelsAt(twips, dpi), pixels);
    }

    // ScopedScreenSize overrides nest. When the inner one ends, the outer override comes back
    // rather than the real size, and only when the last one ends does ScreenSizeTwips report the
    // screen again.
    void screenTwipsFollowTheScreenUnlessSet() {
        QCOMPARE(platform::TwipsPerPixel(), 15.0);
        const QSizeF real = platform::ScreenSizeTwips();
        {
            const platform::ScopedScreenSize narrow(QSizeF(9600, 7200));
            QCOMPARE(platform::ScreenSizeTwips(), QSizeF(9600, 7200));
            {
                const platform::ScopedScreenSize wide(QSizeF(12000, 9000));
                QCOMPARE(platform::ScreenSizeTwips(), QSizeF(12000, 9000));
            }
            QCOMPARE(platform::ScreenSizeTwips(), QSizeF(9600, 7200));
        }
        QCOMPARE(platform::ScreenSizeTwips(), real);
    }

    // Each row pairs a requested layout family with the installed family that QFontInfo reports
    // once the substitutes from initTestCase are in place.
    void layoutFontsResolveToInstalledFamilies_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("Arial") << Q("Arial") << Q("Liberation Sans");
        QTest::newRow("MS Sans Serif") << Q("MS Sans Serif") << Q("Liberation Sans");
        QTest::newRow("Small Fonts") << Q("Small Fonts") << Q("Liberation Sans");
        QTest::newRow("Abadi MT Condensed") << Q("Abadi MT Condensed") << Q("Liberation Sans Narrow");
    }
    void layoutFontsResolveToInstalledFamilies() {
        QFETCH(QString, family);
        QFETCH(QString, resolved);
        // LayoutFont must carry the fractional point size and both the bold and underline flags
        // through the substitution unchanged.
        const QFont font = platform::LayoutFont(family, 8.25, true, true);
        QCOMPARE(QFontInfo(font).family(), resolved);
        QCOMPARE(font.pointSizeF(), 8.25);
        QVERIFY(font.bold());
        QVERIFY(font.underline());
    }

    // The bytes are Windows-1252 for è, û, é and €, and they must survive the round trip exactly.
    // Text with characters the code page cannot hold gives an empty optional rather than lossy
    // bytes.
    void textEdgeConvertsWindows1252() {
        const std::string bytes = "Cr\xE8me br\xFBl\xE9\x80";
        const QString text = platform::FromCp1252(bytes);
        QCOMPARE(text, Q("Crème brûlé€"));
        QCOMPARE(platform::ToCp1252(text), std::optional<std::string>(bytes));
        QCOMPARE(platform::ToCp1252(Q("日本")), std::optional<std::string>());
    }

    void commandBarReportsEveryToolByName() {
        // The second argument names the band that is made first. Tools added to it, including the
        // drop-down, are reported in insertion order by toolNames.
        platform::CommandBar bar(Q("CalcBar"), Q("Band1"));
        // Only the picture's size matters here. The check on the Save button shows that a 16×16
        // icon is not scaled up when a 32×32 size is asked for.
        QIcon picture(QPixmap(16, 16));
        bar.addTool(Q("Band1"), {Q("Start"), Q("Start"), Q("Start a new recipe "), picture});
        // The drop-down becomes a tool of the first band in its place between Start and Save, and
        // it opens the band SubMore, which then receives Heading.
        bar.addDropDownTool({Q("More"), Q("More"), QString(), QIcon()}, Q("SubMore"));
        bar.addTool(Q("SubMore"), {Q("Heading"), Q("Add Heading"), QString(), QIcon()});
        bar.addTool(Q("Band1"), {Q("Save"), Q("Save"), Q("Save the recipe"), picture});
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        QCOMPARE(bar.toolNames(Q("Band1")), (QStringList{Q("Start"), Q("More"), Q("Save")}));
        QCOMPARE(bar.toolNames(Q("SubMore")), QStringList{Q("Heading")});
        QCOMPARE(bar.tool(Q("Start"))->toolTip(), Q("Start a new recipe "));
        QCOMPARE(bar.button(Q("Save"))->text(), Q("Save"));
        QCOMPARE(bar.button(Q("Save"))->icon().actualSize(QSize(32, 32)), QSize(16, 16));
        QVERIFY(bar.band(Q("SubMore"))->actions().contains(bar.tool(Q("Heading"))));
        QVERIFY(bar.heightTwips() > 0);

        // A tool with a tip shows it; one without shows none (not even its caption).
        // (Qt's own fallback would show the caption "More".)
        const auto tipOf = [](QWidget* button) {
            // Sends the same ToolTip help event that hovering would, then reads whatever QToolTip
            // is showing, so the test sees the button's real tooltip handling.
            QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(button, &help);
            return QToolTip::text();
        };
        QVERIFY(tipOf(bar.button(Q("More"))) != Q("More"));
        QCOMPARE(tipOf(bar.button(Q("Start"))), Q("Start a new recipe "));

        // toolClick carries the tool's name as its first argument. A click on a bar button and
        // triggering a drop-down action both reach it, and the spy keeps them in call order.
        QSignalSpy clicks(&bar, &platform::CommandBar::toolClick);
        QTest::mouseClick(bar.button(Q("Save")), Qt::LeftButton);
        bar.tool(Q("Heading"))->trigger();
        QTest::mouseClick(bar.button(Q("Start")), Qt::LeftButton);
        QCOMPARE(clicks.count(), 3);
        QCOMPARE(clicks.at(0).at(0).toString(), Q("Save"));
        QCOMPARE(clicks.at(1).at(0).toString(), Q("Heading"));
        QCOMPARE(clicks.at(2).at(0).toString(), Q("Start"));
    }

    void messageSeamAnswersFromItsQueueAndRecords() {
        // Queued answers are handed out in order, one per box. The optional check runs on the
        // request before its answer is returned.
        m_messages->expect(MsgAnswer::Yes, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Delete?"));
        });
        // The second ShowMessage call below leaves its buttons and default at their defaults, and
        // it receives this queued Ok.
        m_messages->expect(MsgAnswer::Ok);
        QCOMPARE(platform::ShowMessage(nullptr, Q("Are you sure?"), Q("Delete?"), MsgIcon::Question,
                                       MsgButtons::YesNo, MsgAnswer::No),
                 MsgAnswer::Yes);
        QCOMPARE(platform::ShowMessage(nullptr, Q("Gone."), Q("Done"), MsgIcon::Stop), MsgAnswer::Ok);
        // Every box shown is recorded with its full request. Boxes that met a queued answer are
        // not marked unexpected.
        QCOMPARE(m_messages->records().size(), 2);
        const auto& first = m_messages->records().at(0);
        QCOMPARE(first.request.text, Q("Are you sure?"));
        QCOMPARE(first.request.icon, MsgIcon::Question);
        QCOMPARE(first.request.buttons, MsgButtons::YesNo);
        QVERIFY(!first.unexpected);
        QCOMPARE(m_messages->records().at(1).request.icon, MsgIcon::Stop);
    }

    // A real box: Enter presses its default (No for a question that discards work,
    // Yes otherwise) and Escape answers No.
    void enterPressesTheBoxsDefaultAndEscapeSaysNo() {
        // With the script gone, ShowMessage opens a real modal box and blocks in its own event
        // loop until a key closes it.
        m_messages.reset();  // the real boxes, not the script
        struct Case {
            MsgAnswer defaultAnswer;
            Qt::Key key;
            MsgAnswer expected;
        };
        for (const Case& c : {Case{MsgAnswer::No, Qt::Key_Return, MsgAnswer::No},
                              Case{MsgAnswer::Yes, Qt::Key_Return, MsgAnswer::Yes},
                              Case{MsgAnswer::No, Qt::Key_Enter, MsgAnswer::No},
                              Case{MsgAnswer::Yes, Qt::Key_Escape, MsgAnswer::No}}) {
            std::function<void()> press;
            // The closure captures itself by reference so it can re-arm its timer every 10 ms
            // until the modal box exists. The key can only be pressed from inside the box's event
            // loop.
            press = [&press, key = c.key] {
                QWidget* box = QApplication::activeModalWidget();
                if (box == nullptr) {
                    QTimer::singleShot(10, press);
                    return;
                }
                QTest::keyClick(box, key);
            };
            // The timer is armed before the blocking ShowMessage call, whose event loop then fires
            // it.
            QTimer::singleShot(0, press);
            QCOMPARE(platform::ShowMessage(nullptr, Q("Discard it?"), Q("Recipe Not Saved"), MsgIcon::Question,
                                           MsgButtons::YesNo, c.defaultAnswer),
                     c.expected);
        }
        // Puts a fresh script back, so the code that runs after this slot again sees a scripted
        // seam rather than real boxes.
        m_messages = std::make_unique<testing::MessageScript>();
    }

    void messageSeamFlagsUnexpectedAndMissingBoxes() {
        // A script of its own, so that the problems it finds are looked at here.
        testing::MessageScript script;
        // With nothing queued, the question is answered No and the information box Ok without any
        // box being shown. Each call is recorded as unexpected and listed as a problem naming its
        // text.
        QCOMPARE(platform::ShowMessage(nullptr, Q("Replace it?"), Q("Same"), MsgIcon::Question, MsgButtons::YesNo),
                 MsgAnswer::No);
        QCOMPARE(platform::ShowMessage(nullptr, Q("Note"), Q("Info"), MsgIcon::Information), MsgAnswer::Ok);
        QCOMPARE(script.problems().size(), 2);
        QVERIFY(script.problems().at(0).contains(Q("Replace it?")));
        QVERIFY(script.records().at(0).unexpected);

        testing::MessageScript waiting;
        waiting.expect(MsgAnswer::Ok);
        // A queued answer that no box has used already counts as a problem, before the script is
        // asked for anything else.
        QCOMPARE(waiting.problems().size(), 1);
        QVERIFY(waiting.problems().at(0).contains(Q("never appeared")));
    }

    void dialogSeamLetsTheTestActWhileTheDialogIsOpen() {
        testing::DialogScript dialogs;
        QDialog dialog;
        dialog.setObjectName(Q("SameFrm"));
        auto* ok = new QPushButton(Q("OK"), &dialog);
        ok->setObjectName(Q("OkCmd"));
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

        bool wasOpen = false;
        // The action runs while ExecDialog has the dialog open. Clicking OK accepts it, which ends
        // the modal loop with Accepted.
        dialogs.expect([&](QDialog& d) {
            wasOpen = d.isVisible() && d.isModal();
            QTest::mouseClick(d.findChild<QPushButton*>(Q("OkCmd")), Qt::LeftButton);
        });
        QCOMPARE(platform::ExecDialog(dialog), int(QDialog::Accepted));
        QVERIFY(wasOpen);
        // opened lists each dialog by its object name.
        QCOMPARE(dialogs.opened(), QStringList{Q("SameFrm")});
        QVERIFY(dialogs.problems().isEmpty());

        // Left open by the action: rejected and reported. Not expected at all: the same.
        dialogs.expect([](QDialog&) {});
        QCOMPARE(platform::ExecDialog(dialog), int(QDialog::Rejected));
        QCOMPARE(platform::ExecDialog(dialog), int(QDialog::Rejected));
        QCOMPARE(dialogs.problems().size(), 2);
    }

    void helpFileParsesIntoTopics() {
        // The extra topic's number does not fit in an int, so it and its body line "lost" are
        // dropped, leaving only the two topics from kSmallHelp. A topic's html is its body up to
        // the next @topic, including the trailing newline.
        const auto topics = platform::ParseHelpFile(Q(kSmallHelp) + Q("@topic 99999999999 Too large\nlost\n"));
        QCOMPARE(topics.size(), std::size_t(2));
        QCOMPARE(topics.at(340).title, Q("Contents"));
        QCOMPARE(topics.at(340).html, Q("<p>All about it</p>\n"));
        QVERIFY(topics.at(330).html.contains(Q("help:340")));
    }

    // An unknown context falls back to the contents topic, 340.
    void helpShowsTheContextOrTheContents_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<int>("shown");
        QTest::newRow("a topic of its own") << 330 << 330;
        QTest::newRow("the contents") << 340 << 340;
        QTest::newRow("no such topic") << 500 << 340;
    }
    void helpShowsTheContextOrTheContents() {
        QFETCH(int, context);
        QFETCH(int, shown);
        // Folders are searched in the order given. At first only share holds the file, so
        // helpFilePath must point there.
        testing::TempDir own;
        testing::TempDir share;
        WriteHelp(share.path(), Q(kSmallHelp));
        QWidget owner;
        platform::Help help({QString::fromStdString(own.path().string()),
                             QString::fromStdString(share.path().string())},
                            Q("Quillamet.HLP"));
        help.SetUpHelp(&owner);
        QCOMPARE(help.helpFilePath(), QString::fromStdString((share.path() / "Quillamet.HLP").string()));
        help.ShowHelpTopic(context);
        QVERIFY(help.window() != nullptr);
        QVERIFY(help.window()->isVisible());
        QCOMPARE(help.window()->context(), shown);
        QCOMPARE(help.window()->parentWidget(), &owner);

        // The owner's own folder wins once it holds the file too.
        WriteHelp(own.path(), Q("@topic 340 Own\n<p>own</p>\n"));
        // Now own holds a file with only topic 340. Every row, including 330, therefore falls back
        // to 340, and the browser shows that file's text.
        platform::Help second({QString::fromStdString(own.path().string()),
                               QString::fromStdString(share.path().string())},
                              Q("Quillamet.HLP"));
        second.SetUpHelp(&owner);
        second.ShowHelpTopic(context);
        QCOMPARE(second.window()->context(), 340);
        QVERIFY(second.window()->browser()->toPlainText().contains(Q("own")));

        // CloseHelp drops the window, after which window() is null.
        help.CloseHelp();
        QVERIFY(help.window() == nullptr);
    }

    void helpWithoutItsFileShowsNothing() {
        testing::TempDir empty;
        QWidget owner;
        // No folder holds the file, so no window is made for any topic.
        platform::Help help({QString::fromStdString(empty.path().string())}, Q("Quillamet.HLP"));
        help.SetUpHelp(&owner);
        help.ShowHelpTopic(340);
        QVERIFY(help.window() == nullptr);
        help.CloseHelp();  // nothing open: nothing happens
        // No message box either: the cleanup fails the test on any box.
    }

    void shippedHelpFileHasAUsefulContentsTopic() {
        // QUILLAMET_HELP_FILE is a macro naming the help file that is installed with the program.
        // Its contents topic must name each window and both data files.
        QFile file(Q(QUILLAMET_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto topics = platform::ParseHelpFile(QString::fromUtf8(file.readAll()));
        // ParseHelpFile returns a map keyed by topic number, so count can only be 0 or 1 here. The
        // check is that the topic is present.
        QVERIFY(topics.count(platform::kHelpContents) == 1);
        const QString contents = topics.at(platform::kHelpContents).html;
        for (const char* needle : {"Analyze Recipe", "Stored Recipes", "New Ingredient", "Stored Ingredients",
                                   "Ing.dat", "Recipe.Dat", ".local/share/quillamet"}) {
            QVERIFY2(contents.contains(Q(needle)), needle);
        }
        // Every topic the windows open is in the file, and says what its window is for.
        const std::pair<int, const char*> opened[] = {
            {platform::topic::kAnalyser, "Analyz"},          {platform::topic::kSubHeadings, "heading"},
            {platform::topic::kStoredRecipes, "Stored Recipes"}, {platform::topic::kImportFoods, "Import"},
            {platform::topic::kRecipesFromText, "Paste a Recipe"}, {platform::topic::kSearch, "Search"},
        };
        // The needle may be in the title or the body, and case does not matter, so "Analyz"
        // matches both Analyze and Analyzer.
        for (const auto& [context, needle] : opened) {
            QVERIFY2(topics.count(context) == 1, needle);
            QVERIFY2((topics.at(context).title + topics.at(context).html).contains(Q(needle), Qt::CaseInsensitive),
                     needle);
        }
    }

    void centerWindowCentresInTwips() {
        const platform::ScopedScreenSize screen(QSizeF(12000, 9000));
        // The corner is half the spare space in each direction: ((12000 − 10515) / 2, (9000 −
        // 7575) / 2) = (742.5, 712.5).
        const QPointF corner = platform::CenteredPosition(QSizeF(10515, 7575));
        QCOMPARE(corner, QPointF(742.5, 712.5));  // not made whole
        QWidget window;
        window.resize(300, 200);  // 4500 x 3000 twips
        // At 15 twips a pixel, the window is 4500 × 3000 twips. Its corner is ((12000 − 4500) / 2,
        // (9000 − 3000) / 2) = (3750, 3000) twips, which is (250, 200) pixels.
        platform::CenterWindow(&window);
        QCOMPARE(window.pos(), QPoint(250, 200));
    }
};

// Builds the application object that the widgets need, then runs every private slot in order.
QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
