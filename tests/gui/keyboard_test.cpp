// A cook's hands on the keyboard alone: Tab through every window in reading order,
// the shortcuts of the command bars, and a recipe composed and saved without a mouse.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "shell/MainWindow.h"
#include "support/ProgramFixture.h"
#include "support/Pantry.h"
#include "viewer/RecipeViewer.h"
#include "wizard/IngredientWizard.h"

using namespace quillamet;

namespace {

// The names of the controls Tab visits from `first`, until it comes back.
QStringList TabChain(QWidget* first, int most = 80) {
    // Focus is read back from the application instead of assuming `first` took it, so the chain
    // starts from the control that really holds focus.
    first->setFocus(Qt::TabFocusReason);
    QStringList names;
    QWidget* at = QApplication::focusWidget();
    // `most` ends a chain that never returns to `first`, and a null focus widget ends the walk
    // early.
    for (int i = 0; i < most && at != nullptr; ++i) {
        // Each entry reads like "txtSearch:QLineEdit", so controls without an object name can
        // still be told apart by their class.
        names << at->objectName() + QLatin1Char(':') + QString::fromLatin1(at->metaObject()->className());
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        // `first` is recorded once, at the start, and the walk stops when Tab brings focus back to
        // it.
        if (at == first) break;
    }
    return names;
}

}  // namespace

class KeyboardTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramFixture> m_program;

private slots:
    // Runs before each test slot with a new fixture; the main window must be active before any key
    // clicks, since they go to the focused control.
    void init() {
        m_program = std::make_unique<testing::ProgramFixture>();
        QVERIFY(m_program->start());
        m_program->program().mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_program->program().mainWindow()));
    }
    void cleanup() { m_program.reset(); }

    // Asserts nothing: it opens each of the four tools in turn and prints, through qWarning, the
    // controls Tab visits in its window.
    void dump() {
        auto& p = m_program->program();
        for (const char* tool : {"NewRecipe", "Recipes", "AddIngredient", "StoredIngredients"}) {
            m_program->tool(tool);
            QWidget* w = tool == QByteArray("NewRecipe") ? static_cast<QWidget*>(p.analyser())
                         : tool == QByteArray("Recipes") ? static_cast<QWidget*>(p.viewer())
                         : tool == QByteArray("AddIngredient") ? static_cast<QWidget*>(p.wizard())
                                                                : static_cast<QWidget*>(p.browser());
            // Starts at the first visible control after the window that accepts Tab; if the window
            // has none, this loop never ends.
            QWidget* first = w->nextInFocusChain();
            while (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisible()) first = first->nextInFocusChain();
            qWarning() << tool << TabChain(first);
            if (tool == QByteArray("NewRecipe")) {
                QStringList raw;
                QWidget* at = first;
                // For the new-recipe window it also prints every Tab-accepting control in the raw
                // focus chain, visible or not, to set beside what Tab really visits.
                for (int i = 0; i < 400; ++i) {
                    at = at->nextInFocusChain();
                    if (at->focusPolicy() & Qt::TabFocus) raw << at->objectName();
                    if (at == first) break;
                }
                qWarning() << "raw" << raw;
            }
        }
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
