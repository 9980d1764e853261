/*
 * Builds the main window: an MDI area with a dark green background, a command bar with its main
 * tools and the File and Help drop-down bands, and the keyboard shortcuts for them.
 * TopBar_ToolClick maps a tool's name to an action. The four window-switching commands show one
 * task window and hide the other three, and they do nothing until setTaskWindows has supplied all
 * four windows. Closing asks whether unsaved work may be lost, closes help, and emits unloaded
 * once.
 */
#include "shell/MainWindow.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QShortcut>
#include <QToolButton>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "platform/CommandBar.h"
#include "platform/Keyboard.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "viewer/RecipeViewer.h"
#include "wizard/IngredientWizard.h"

namespace quillamet::shell {

MainWindow::MainWindow(platform::Help& help, QWidget* parent)
    : QMainWindow(parent),
      m_help(help),
      m_topBar(new platform::CommandBar(QStringLiteral("TopBar"), QStringLiteral("MainTool"), this)),
      m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("InterfaceFrm"));
    setWindowIcon(platform::ProgramIcon());
    setContextMenuPolicy(Qt::NoContextMenu);
    m_mdi->setObjectName(QStringLiteral("MdiClient"));
    // QColor(0, 128, 0) is the dark green behind the task windows.
    m_mdi->setBackground(QBrush(QColor(0, 128, 0)));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    addToolBar(Qt::TopToolBarArea, m_topBar);
    buildTopBar();
    connect(m_topBar, &platform::CommandBar::toolClick, this, &MainWindow::TopBar_ToolClick);
    // With an application-wide context the Quit keys work from any window, and they close through
    // close(), so closeEvent still asks about unsaved work.
    auto* quit = new QShortcut(QKeySequence::Quit, this, [this] { close(); });
    quit->setContext(Qt::ApplicationShortcut);
    // The bar's keys; the captions stay as they are. F10 and Alt+F open the File band.
    m_topBar->setToolShortcut(QStringLiteral("NewRecipe"), QKeySequence(Qt::CTRL | Qt::Key_1));
    m_topBar->setToolShortcut(QStringLiteral("Recipes"), QKeySequence(Qt::CTRL | Qt::Key_2));
    m_topBar->setToolShortcut(QStringLiteral("AddIngredient"), QKeySequence(Qt::CTRL | Qt::Key_3));
    m_topBar->setToolShortcut(QStringLiteral("StoredIngredients"), QKeySequence(Qt::CTRL | Qt::Key_4));
    // Each shortcut opens the named drop-down band; tool points at a string literal, so the
    // captured pointer stays valid for the life of the lambda.
    const auto opens = [this](const QKeySequence& keys, const char* tool) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, tool] { m_topBar->openBand(QString::fromLatin1(tool)); });
    };
    opens(QKeySequence(Qt::Key_F10), "Filemnu");
    opens(QKeySequence(Qt::ALT | Qt::Key_F), "Filemnu");
    opens(QKeySequence(Qt::ALT | Qt::Key_H), "Help");
}

void MainWindow::buildTopBar() {
    using platform::Tool;
    const QString main = m_topBar->mainBand();
    m_topBar->addDropDownTool(Tool{QStringLiteral("Filemnu"), QStringLiteral("File"), QString(), QIcon()},
                              QStringLiteral("SubFile"));
    m_topBar->addDropDownTool(Tool{QStringLiteral("Help"), QStringLiteral("Help"), QString(), QIcon()},
                              QStringLiteral("SubHelp"));
    // Added in this order to the main band; setTaskWindows takes the band's buttons for the tab
    // chain.
    const Tool buttons[] = {
        {QStringLiteral("NewRecipe"), QStringLiteral("Analyze Recipe"),
         QStringLiteral("Click here to Create and Analyze a New Recipe"), platform::ToolPicture(QStringLiteral("NewRecipe"))},
        {QStringLiteral("Recipes"), QStringLiteral("Stored Recipes"),
         QStringLiteral("Click to View , Print , or Edit Your Saved Recipes"), platform::ToolPicture(QStringLiteral("Recipes"))},
        {QStringLiteral("AddIngredient"), QStringLiteral("New Ingredient"),
         QStringLiteral("Click to Add a New Ingredient "), platform::ToolPicture(QStringLiteral("AddIngredient"))},
        {QStringLiteral("StoredIngredients"), QStringLiteral("Stored Ingredients"),
         QStringLiteral("Click to View, Edit, or Delete Your Stored Ingredient List"),
         platform::ToolPicture(QStringLiteral("StoredIngredients"))},
        {QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("Exit Quillamet"),
         platform::ToolPicture(QStringLiteral("Exit"))},
    };
    for (const Tool& tool : buttons) {
        m_topBar->addTool(main, tool);
    }
    // The File band's entries; PrintTool, ImportFoods, PasteRecipe and Settings act only through
    // TopBar_ToolClick.
    m_topBar->addTool(QStringLiteral("SubFile"),
                      Tool{QStringLiteral("PrintTool"), QStringLiteral("Print Recipes"), QString(), QIcon()});
    m_topBar->addTool(QStringLiteral("SubFile"),
                      Tool{QStringLiteral("ImportFoods"), QStringLiteral("Import Foods…"), QString(), QIcon()});
    m_topBar->addTool(QStringLiteral("SubFile"),
                      Tool{QStringLiteral("PasteRecipe"), QStringLiteral("Paste a Recipe…"), QString(), QIcon()});
    m_topBar->addTool(QStringLiteral("SubFile"),
                      Tool{QStringLiteral("Settings"), QStringLiteral("Settings…"), QString(), QIcon()});
    m_topBar->addTool(QStringLiteral("SubFile"),
                      Tool{QStringLiteral("FileExit"), QStringLiteral("Exit"), QString(), QIcon()});
    m_topBar->addTool(QStringLiteral("SubHelp"),
                      Tool{QStringLiteral("Contents"), QStringLiteral("Contents"), QString(), QIcon()});
}

void MainWindow::setTaskWindows(analyser::AnalyserWindow* analyser, viewer::RecipeViewer* viewer,
                                  wizard::IngredientWizard* wizard, browser::IngredientBrowser* browser) {
    m_analyser = analyser;
    m_viewer = viewer;
    m_wizard = wizard;
    m_browser = browser;
    // Tab goes from the command bar into the task window shown, in its reading order,
    // and back to the bar.
    QList<QWidget*> bar;
    // The main band's buttons come first and are joined with each window's reading order to form
    // that window's tab cycle.
    for (const QString& tool : m_topBar->toolNames(m_topBar->mainBand())) {
        bar << static_cast<QWidget*>(m_topBar->button(tool));
    }
    for (platform::TaskWindow* window : std::initializer_list<platform::TaskWindow*>{analyser, viewer, wizard, browser}) {
        // A null window is left out of the tab setup, yet it is still stored, and the click
        // handler then ignores the switching commands.
        if (window != nullptr) platform::CycleTab(window, bar + window->readingOrder());
    }
}

void MainWindow::TopBar_ToolClick(const QString& toolName) {
    // ImportFoods and Settings only emit signals and act even before the task windows are set.
    if (toolName == QLatin1String("ImportFoods")) {
        emit importFoodsRequested();
        return;
    }
    if (toolName == QLatin1String("PasteRecipe")) {
        if (m_analyser == nullptr || m_viewer == nullptr || m_wizard == nullptr || m_browser == nullptr) return;
        // Recursing through NewRecipe shows and focuses the analyser before its paste opens.
        TopBar_ToolClick(QStringLiteral("NewRecipe"));
        m_analyser->openPaste();
        return;
    }
    if (toolName == QLatin1String("Settings")) {
        emit settingsRequested();
        return;
    }
    // Every command below this check needs all four task windows.
    if (m_analyser == nullptr || m_viewer == nullptr || m_wizard == nullptr || m_browser == nullptr) {
        return;  // still loading
    }
    if (toolName == QLatin1String("NewRecipe")) {
        m_browser->hideWindow();
        m_viewer->hideWindow();
        m_wizard->hideWindow();
        m_analyser->showWindow();
        m_analyser->focusFirstField();
    } else if (toolName == QLatin1String("Recipes") || toolName == QLatin1String("PrintTool")) {
        m_browser->hideWindow();
        m_wizard->hideWindow();
        m_analyser->hideWindow();
        m_viewer->showWindow();
        m_viewer->focusFirstField();
        // Only the first showing selects the first recipe; later showings keep whatever recipe was
        // chosen.
        if (!m_viewerShownOnce) {
            m_viewer->selectFirstRecipe();
        }
        m_viewerShownOnce = true;
    } else if (toolName == QLatin1String("AddIngredient")) {
        m_browser->hideWindow();
        m_analyser->hideWindow();
        m_viewer->hideWindow();
        m_wizard->showWindow();
        m_wizard->focusFirstField();
    } else if (toolName == QLatin1String("StoredIngredients")) {
        m_browser->showWindow();
        m_browser->focusFirstField();
        m_viewer->hideWindow();
        m_wizard->hideWindow();
        m_analyser->hideWindow();
    } else if (toolName == QLatin1String("Contents")) {
        m_help.ShowHelpTopic(platform::kHelpContents);
    } else if (toolName == QLatin1String("Exit") || toolName == QLatin1String("FileExit")) {
        close();
    }
}

bool MainWindow::mayDiscardUnsavedWork(Unsaved which) {
    // which is a bit mask; a kind is asked about only when its bit is set and its window reports
    // unsaved work.
    const auto wants = [which](Unsaved kind) { return (static_cast<int>(which) & static_cast<int>(kind)) != 0; };
    const bool recipe = wants(Unsaved::Recipe) && m_analyser != nullptr && m_analyser->hasUnsavedWork();
    const bool ingredient = wants(Unsaved::Ingredient) && m_wizard != nullptr && m_wizard->hasUnsavedWork();
    // With nothing unsaved no question is shown and closing may go ahead.
    if (!recipe && !ingredient) return true;
    QString text;
    QString title;
    // When both kinds are unsaved, one combined question covers them.
    if (recipe && ingredient) {
        text = QStringLiteral("The recipe in progress has not been saved, and the ingredient you are entering has "
                              "not been stored.") +
               QStringLiteral("\n\n") + QStringLiteral("Discard both?");
        title = QStringLiteral("Work Not Saved");
    } else if (recipe) {
        text = analyser::AnalyserWindow::DiscardQuestion();
        title = QStringLiteral("Recipe Not Saved");
    } else {
        text = QStringLiteral("The ingredient you are entering has not been stored.") + QStringLiteral("\n\n") +
               QStringLiteral("Discard it?");
        title = QStringLiteral("Ingredient Not Stored");
    }
    // No is the default answer, and only Yes allows the work to be discarded.
    return platform::ShowMessage(this, text, title, platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                                 platform::MsgAnswer::No) ==
           platform::MsgAnswer::Yes;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Stored data was written when it changed; only work in progress can be lost.
    if (!m_unloaded && !mayDiscardUnsavedWork()) {
        event->ignore();
        return;
    }
    m_help.CloseHelp();
    event->accept();
    // unloaded is emitted once only, however many close events arrive.
    if (!m_unloaded) {
        m_unloaded = true;
        emit unloaded();
    }
}

}  // namespace quillamet::shell
