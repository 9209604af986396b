/*
 * Shows the views' menus and colour panel as Qt popups owned by the hosting window. presentMenu
 * turns a MenuModel into a QMenu through fill, which recurses into submenus and queues each chosen
 * entry's action to run inside a Transaction. It gives dark-scheme menus a dark palette.
 * presentColorPanel opens a QColorDialog and reports each colour change inside a Transaction. Both
 * return at once without a window, and both popups delete themselves on close.
 */
#include "QtPopupPresenter.h"

#include "ui/ShapeStyleEnvironment.h"
#include "ui/Transaction.h"

#include <QColorDialog>
#include <QMenu>
#include <QPalette>

namespace ui::detail {

namespace {

// Headers become disabled actions, so they show but cannot be chosen. Submenus recurse with the
// same window, so every action's connection is tied to it.
void fill(QMenu& menu, const std::vector<MenuItem>& items, QWidget* window) {
    for (const auto& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::separator:
            menu.addSeparator();
            break;
        case MenuItem::Kind::header:
            menu.addAction(QString::fromStdString(item.title))->setEnabled(false);
            break;
        case MenuItem::Kind::submenu: {
            QMenu* sub = menu.addMenu(QString::fromStdString(item.title));
            sub->setEnabled(item.isEnabled);
            fill(*sub, item.children, window);
            break;
        }
        case MenuItem::Kind::action: {
            QAction* action = menu.addAction(QString::fromStdString(item.title));
            action->setEnabled(item.isEnabled);
            // Only checked entries become checkable; unchecked ones stay plain actions.
            if (item.isChecked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            // The window is the connection's context, so the connection ends if the window is
            // destroyed. The lambda holds its own copy of the entry's action, which outlives the
            // MenuModel.
            QObject::connect(action, &QAction::triggered, window, [window, run = item.action] {
                // After the menu has closed, as the entry's action expects.
                QMetaObject::invokeMethod(
                    window, [run] { if (run) withTransaction(Transaction(), run); }, Qt::QueuedConnection);
            });
            break;
        }
        }
    }
}

// Qt's palette follows the desktop, not the window: a menu opened from a dark view is made dark.
QPalette darkPalette(QPalette palette) {
    const QColor background(44, 44, 46);
    const QColor text(235, 235, 235);
    const QColor disabled(130, 130, 132);
    // Active and Inactive get the same colours, so the menu looks alike whether or not it has
    // focus. The Disabled group is set separately below.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Button, background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, QColor(10, 95, 210));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Light, QColor(70, 70, 72));
        palette.setColor(group, QPalette::Mid, QColor(58, 58, 60));
        palette.setColor(group, QPalette::Dark, QColor(30, 30, 32));
    }
    // Disabled entries keep the dark backgrounds; only their text is greyed.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Window, background);
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
    palette.setColor(QPalette::Disabled, QPalette::Button, background);
    // Disabled entries are etched with the light colour, which must not glare.
    palette.setColor(QPalette::Disabled, QPalette::Light, background);
    return palette;
}

} // namespace

void QtPopupPresenter::presentMenu(MenuModel model, const graphics::CGRect& anchor) {
    if (!window_) return;
    auto* menu = new QMenu(window_);
    // The menu frees itself once closed, so nothing here keeps or deletes it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (model.colorScheme == ColorScheme::dark) menu->setPalette(darkPalette(menu->palette()));
    fill(*menu, model.items, window_);
    // Opened from the keyboard or not, the arrows start from the chosen entry.
    QAction* chosen = nullptr;
    // The first checked action wins; later checked ones are ignored.
    for (QAction* action : menu->actions())
        if (action->isChecked() && !chosen) chosen = action;
    // The menu opens at the anchor's bottom-left corner, truncated to whole pixels and mapped from
    // window to screen coordinates. For example, an anchor at (10.7, 20) with height 24 gives (10,
    // 44).
    const QPoint at(int(anchor.origin.x), int(anchor.origin.y + anchor.size.height));
    menu->popup(window_->mapToGlobal(at));
    if (chosen) menu->setActiveAction(chosen);
}

void QtPopupPresenter::presentColorPanel(ColorPanelRequest request) {
    if (!window_) return;
    auto* dialog = new QColorDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel, request.supportsOpacity);
    // The initial colour is resolved in a style context made from empty EnvironmentValues, not
    // from the window's environment.
    dialog->setCurrentColor(request.initial.resolve(styleContext(EnvironmentValues())).toQColor());
    // The dialog is the connection's context, so the callback ends when the dialog closes and
    // deletes itself. Each live change calls picked with the colour's components as floats.
    QObject::connect(dialog, &QColorDialog::currentColorChanged, dialog, [picked = request.picked](const QColor& c) {
        if (picked) withTransaction(Transaction(), [&] { picked(Color(c.redF(), c.greenF(), c.blueF(), c.alphaF())); });
    });
    dialog->show();
}

} // namespace ui::detail
