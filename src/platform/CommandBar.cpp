/*
 * Builds a fixed toolbar whose main band shows tools as buttons, while every other band is a menu
 * hung on a drop-down tool. Each tool is a QAction kept by name in m_tools, and its triggered
 * signal is forwarded as toolClick(name), so the owning window dispatches on names alone.
 * m_bandTools keeps each band's tool order, and m_bands holds the band menus, created on first
 * use. Main-band buttons are made reachable by keyboard, and tipless tools get this bar as an
 * event filter that swallows tooltip events.
 */
#include "platform/CommandBar.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

#include "platform/Keyboard.h"
#include "platform/Twips.h"

namespace quillamet::platform {

CommandBar::CommandBar(const QString& barName, const QString& mainBand, QWidget* parent)
    : QToolBar(parent), m_mainBand(mainBand) {
    setObjectName(barName);
    setWindowTitle(mainBand);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QAction* CommandBar::makeAction(const Tool& tool) {
    auto* action = new QAction(tool.picture, tool.caption, this);
    action->setObjectName(tool.name);
    if (!tool.tip.isEmpty()) {
        action->setToolTip(tool.tip);
    }
    const QString name = tool.name;
    connect(action, &QAction::triggered, this, [this, name] { emit toolClick(name); });
    // A repeated name replaces the earlier entry here, though the earlier action stays in its
    // band.
    m_tools.insert(tool.name, action);
    return action;
}

QMenu* CommandBar::ensureBand(const QString& name) {
    // value() gives nullptr for an unknown name, so the first request creates the menu and later
    // ones reuse it; the bar is the menu's parent.
    if (QMenu* menu = m_bands.value(name)) {
        return menu;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    menu->setToolTipsVisible(true);
    m_bands.insert(name, menu);
    return menu;
}

namespace {
// A tool button the keyboard reaches by Tab, and Enter or Space clicks.
void Reachable(QWidget* widget) {
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        button->setFocusPolicy(Qt::TabFocus);
        ActOnEnterOrSpace(button, [button] { button->click(); });
    }
}
}  // namespace

QAction* CommandBar::addTool(const QString& band, const Tool& tool) {
    QAction* action = makeAction(tool);
    m_bandTools[band].append(tool.name);
    // Only main-band tools get a toolbar button; widgetForAction returns the button the toolbar
    // made for the action.
    if (band == m_mainBand) {
        addAction(action);
        if (QWidget* widget = widgetForAction(action)) {
            widget->setObjectName(tool.name);
            Reachable(widget);
        }
        keepTipless(action, tool);
    } else {
        ensureBand(band)->addAction(action);
    }
    return action;
}

QAction* CommandBar::addDropDownTool(const Tool& tool, const QString& dropDownBand) {
    QMenu* menu = ensureBand(dropDownBand);
    QAction* action = makeAction(tool);
    action->setMenu(menu);
    m_bandTools[m_mainBand].append(tool.name);
    addAction(action);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        button->setObjectName(tool.name);
        // InstantPopup opens the band on any click of the button, not only on an arrow.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setFocusPolicy(Qt::TabFocus);
        ActOnEnterOrSpace(button, [button] { button->showMenu(); });
    }
    keepTipless(action, tool);
    // A drop-down tool reports its click too when it opens its band.
    const QString name = tool.name;
    // aboutToShow fires on every opening, whether by mouse, Enter or Space, or openBand, so
    // toolClick comes once per opening.
    connect(menu, &QMenu::aboutToShow, this, [this, name] { emit toolClick(name); });
    return action;
}

void CommandBar::keepTipless(QAction* action, const Tool& tool) {
    if (tool.tip.isEmpty()) {
        if (QWidget* widget = widgetForAction(action)) {
            widget->installEventFilter(this);
        }
    }
}

bool CommandBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        return true;  // only tipless tools are watched
    }
    return QToolBar::eventFilter(watched, event);
}

QAction* CommandBar::tool(const QString& name) const { return m_tools.value(name); }

void CommandBar::setToolShortcut(const QString& name, const QKeySequence& keys, QWidget* scope) {
    QAction* action = tool(name);
    if (action == nullptr) return;
    action->setShortcut(keys);
    if (scope != nullptr) {
        // Adding the action to the scope widget makes the shortcut live while focus is in that
        // widget or its children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        scope->addAction(action);
    } else {
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

void CommandBar::openBand(const QString& toolName) {
    if (QToolButton* dropDown = button(toolName)) {
        dropDown->setFocus(Qt::ShortcutFocusReason);
        dropDown->showMenu();
    }
}

QToolButton* CommandBar::button(const QString& name) const {
    QAction* action = tool(name);
    return action != nullptr ? qobject_cast<QToolButton*>(widgetForAction(action)) : nullptr;
}

QMenu* CommandBar::band(const QString& name) const { return m_bands.value(name); }

QStringList CommandBar::toolNames(const QString& band) const { return m_bandTools.value(band); }

double CommandBar::heightTwips() const {
    // While hidden, the bar may not be laid out yet, so its size hint gives the height it will
    // take.
    const int pixels = isVisible() ? height() : sizeHint().height();
    return PixelsToTwips(pixels);
}

}  // namespace quillamet::platform
