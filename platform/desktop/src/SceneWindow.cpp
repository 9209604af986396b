/*
 * Builds a top-level window for one scene: an optional menu bar over a hosting widget for the
 * scene's content, with its size rules, title, keys and appearance taken from the scene
 * configuration. The constructor sets all of this up in one pass and ends by sizing the window to
 * its content; fitToContent() and placeOnScreen() resize and position it afterwards. Assistive
 * technology sees each such window as a window, through a factory installed once per process.
 */
#include "desktop/SceneWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

namespace desktop {

namespace {

// A scene's window is a frame to assistive technology, whatever widgets it holds.
QAccessibleInterface* sceneWindowInterface(const QString& className, QObject* object) {
    // For any other class the factory returns null, so Qt finds that object's interface elsewhere.
    if (className != QLatin1String(SceneWindow::staticMetaObject.className())) return nullptr;
    auto* window = qobject_cast<SceneWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

void installSceneWindowAccessibility() {
    // The lambda runs only once per process, when the first scene window is made, however many
    // follow.
    static const bool installed = [] {
        QAccessible::installFactory(sceneWindowInterface);
        return true;
    }();
    (void)installed;
}

QAction* windowKey(QWidget& window, const QKeySequence& keys) {
    // Parented to the window, so the window owns it, and its shortcut fires only while that window
    // is active.
    auto* action = new QAction(&window);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

} // namespace

SceneWindow::SceneWindow(std::size_t sceneIndex, const ui::SceneConfiguration& configuration, ui::View content,
                         bool withMenuBar)
    : sceneIndex_(sceneIndex) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (withMenuBar) {
        menuBar_ = new QMenuBar(this);
        // setMenuBar puts the bar above every other item of the layout.
        layout->setMenuBar(menuBar_);
    }
    // The style comes with the first update instead of costing a second one.
    ui::EnvironmentValues environment;
    environment.set<ui::WindowToolbarStyleKey>(configuration.toolbarStyle);
    hosting_ = new ui::HostingWindow(std::move(content), std::move(environment), this);
    hosting_->setToolbarStyle(configuration.toolbarStyle);
    hosting_->setDefaultSize(configuration.defaultSize);
    layout->addWidget(hosting_);
    // The menu bar takes the appearance the content asks its window for.
    if (menuBar_ && hosting_->colorScheme() == ui::ColorScheme::dark) {
        QPalette dark = menuBar_->palette();
        const QColor bar(44, 44, 46), text(235, 235, 240), highlight(70, 70, 75);
        // Active and inactive get the same colours, so the bar does not change when the window
        // loses focus; disabled text gets its own grey below.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            dark.setColor(group, QPalette::Window, bar);
            dark.setColor(group, QPalette::Button, bar);
            dark.setColor(group, QPalette::Base, bar);
            dark.setColor(group, QPalette::WindowText, text);
            dark.setColor(group, QPalette::ButtonText, text);
            dark.setColor(group, QPalette::Text, text);
            dark.setColor(group, QPalette::Highlight, highlight);
            dark.setColor(group, QPalette::HighlightedText, text);
        }
        dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 135));
        dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 135));
        dark.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 135));
        // Disabled menu entries are etched with the light colour, which must not glare.
        dark.setColor(QPalette::Disabled, QPalette::Light, bar);
        menuBar_->setPalette(dark);
        menuBar_->setAutoFillBackground(true);
    }

    auto resizability = configuration.resizability;
    // Automatic means a settings scene is held at its content size and any other scene at no less
    // than its content size.
    if (resizability == ui::WindowResizability::automatic)
        resizability = configuration.kind == ui::SceneKind::settings ? ui::WindowResizability::contentSize
                                                                     : ui::WindowResizability::contentMinSize;
    // SetMinAndMaxSize fixes the window at the layout's size hint; SetMinimumSize lets it grow but
    // never shrink below that hint.
    layout->setSizeConstraint(resizability == ui::WindowResizability::contentSize ? QLayout::SetMinAndMaxSize
                                                                                  : QLayout::SetMinimumSize);
    if (!configuration.title.empty()) setWindowTitle(QString::fromStdString(configuration.title));
    installSceneWindowAccessibility();
    if (menuBar_) {
        // F10 opens the first menu, as on other desktops; the arrows go on from there.
        connect(windowKey(*this, QKeySequence(Qt::Key_F10)), &QAction::triggered, this, [this] {
            // Menus that are hidden, such as empty ones, or disabled are skipped; if none is left,
            // the key does nothing.
            for (QAction* menu : menuBar_->actions()) {
                if (!menu->isVisible() || !menu->isEnabled()) continue;
                menuBar_->setActiveAction(menu);
                return;
            }
        });
    }
    if (configuration.kind == ui::SceneKind::settings) {
        // Settings windows close with Ctrl+W and with an unmodified Escape, which keyPressEvent
        // handles.
        closesWithEscape_ = true;
        connect(windowKey(*this, QKeySequence(Qt::CTRL | Qt::Key_W)), &QAction::triggered, this, [this] { close(); });
    }
    fitToContent();
}

void SceneWindow::keyPressEvent(QKeyEvent* event) {
    // Escape that no view took closes a settings window, as a panel's Escape does.
    if (closesWithEscape_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Any other key goes to the default handler, which ignores it.
    QWidget::keyPressEvent(event);
}

void SceneWindow::fitToContent() {
    // Invalidating first makes the layout recompute its hints from the current content before the
    // size hint is read.
    layout()->invalidate();
    layout()->activate();
    resize(sizeHint());
}

void SceneWindow::placeOnScreen(const ui::UnitPoint& position) {
    // The window's own screen is used when it has one, otherwise the primary screen; with neither,
    // the window stays where it is.
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    const QRect area = shown->availableGeometry();
    const QSize outer = frameGeometry().size();
    // position holds fractions of the free space: a 1920-wide area and an 800-wide frame at x 0.5
    // give 560 pixels from the area's left edge. The frame size counts the decorations, so the
    // whole window stays inside the area.
    move(area.x() + int((area.width() - outer.width()) * position.x),
         area.y() + int((area.height() - outer.height()) * position.y));
}

} // namespace desktop
