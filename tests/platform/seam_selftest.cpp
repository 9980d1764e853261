// Proves that the message seam fails a test: run one function at a time. The two
// "fails..." functions must fail (CTest expects it); "passes..." must pass.
#include <QTest>

#include "platform/MessageBox.h"
#include "support/gui/GuiTest.h"

using namespace quillamet;

class SeamSelfTest : public testing::GuiTest {
    Q_OBJECT

private slots:
    void passesWhenTheBoxIsExpected() {
        m_messages->expect(platform::MsgAnswer::No);
        QCOMPARE(platform::ShowMessage(nullptr, QStringLiteral("Sure?"), QStringLiteral("Delete?"),
                                       platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::No),
                 platform::MsgAnswer::No);
    }
    void failsOnAnUnexpectedBox() {
        platform::ShowMessage(nullptr, QStringLiteral("Surprise"), QStringLiteral("Oops"),
                              platform::MsgIcon::Exclamation);
    }
    void failsWhenAnExpectedBoxNeverAppears() { m_messages->expect(platform::MsgAnswer::Ok); }
    void failsOnADiscardingQuestionThatDefaultsToYes() {
        m_messages->expect(platform::MsgAnswer::No);
        platform::ShowMessage(nullptr, QStringLiteral("Discard it?"), QStringLiteral("Recipe Not Saved"),
                              platform::MsgIcon::Question, platform::MsgButtons::YesNo);
    }
};

QTEST_MAIN(SeamSelfTest)
#include "seam_selftest.moc"
