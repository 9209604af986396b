/*
 * Builds the application's menus from fixed placements, the standard items for each placement and
 * the command groups the app supplies, and keeps the Qt menus and actions in step with them. The
 * constructor lays out four menus, each a list of sections of placements. update() turns every
 * placement into its items, flattens each menu into entries with separators between non-empty
 * sections, and reuses or replaces the QActions by position. Each action calls trigger() with its
 * menu and entry index, so it runs whatever entry holds that index at that moment. The query
 * methods read what the last update() left, and attach() puts the menus on a bar.
 */
#include "desktop/CommandMenus.h"

#include "desktop/KeySequence.h"
#include "ui/Transaction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <optional>

namespace desktop {

using Placement = ui::CommandGroupPlacement;
using Position = ui::CommandGroupDescription::Position;

// One menu: its title, its placements grouped into sections, the QMenu shown, and what the last
// update made of them.
struct CommandMenus::Menu {
    QString title;
    // The outer vector holds the sections, which are separated only when both have items; the
    // inner vector holds the placements filling one section, in order.
    std::vector<std::vector<Placement>> sections;
    QMenu* menu = nullptr;
    // What each entry of the menu shows: an item, or a separator (empty).
    std::vector<std::optional<ui::CommandItemDescription>> entries;
    // Parallel to entries: actions[e] shows entries[e], and an empty entry gets a separator
    // action.
    std::vector<QAction*> actions;
    // The items each placement came to at the last update, before sections are joined; items()
    // answers from it.
    std::map<Placement, std::vector<ui::CommandItemDescription>> placed;
};

namespace {

// Verbatim: Qt would take '&' for a mnemonic.
QString verbatim(const std::string& title) {
    // Each '&' becomes "&&", so "Q&A" is drawn as Q&A with no underline.
    return QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The application menu's title with Alt and its first letter that no other menu takes.
QString withMnemonic(const std::string& title, const QString& taken) {
    QString shown = verbatim(title);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c == QLatin1Char('&')) {
            ++i; // a doubled '&' stands for itself
            continue;
        }
        // Letters are compared in upper case, so with "FEW" taken the title "Files" skips 'F' and
        // becomes "F&iles"; a title with no free letter comes back with no mnemonic.
        if (!c.isLetter() || taken.contains(c.toUpper())) continue;
        return shown.insert(i, QLatin1Char('&'));
    }
    return shown;
}

} // namespace

CommandMenus::CommandMenus(std::string applicationName)
    : applicationName_(std::move(applicationName))
    , owner_(std::make_unique<QObject>()) {
    // Each QMenu is made without a parent and freed by the destructor; its sections are fixed
    // here, and only their items change at update().
    auto add = [&](QString title, std::vector<std::vector<Placement>> sections) {
        auto menu = std::make_unique<Menu>();
        menu->title = std::move(title);
        menu->sections = std::move(sections);
        menu->menu = new QMenu(menu->title);
        menu->menu->setParent(nullptr);
        menus_.push_back(std::move(menu));
    };
    // Each menu opens with Alt and its underlined letter, as menu bars on the desktop do.
    add(withMnemonic(applicationName_, QStringLiteral("FEW")),
        {{Placement::appInfo}, {Placement::appSettings}, {Placement::appTermination}});
    // These fixed titles take F, E and W, which is why the application menu is given those letters
    // as taken.
    add(QStringLiteral("&File"), {{Placement::newItem}});
    add(QStringLiteral("&Edit"), {{Placement::undoRedo}, {Placement::pasteboard}});
    add(QStringLiteral("&Window"), {{Placement::windowSize}, {Placement::windowArrangement}});
}

CommandMenus::~CommandMenus() {
    for (auto& menu : menus_) delete menu->menu;
}

// Rebuilds each menu's entries but keeps the Qt objects where it can, so a repeated call with
// equal input changes no text, shortcut, enabled state or action list.
void CommandMenus::update(const StandardItems& standard, const std::vector<ui::CommandGroupDescription>& groups) {
    for (std::size_t m = 0; m < menus_.size(); ++m) {
        Menu& menu = *menus_[m];
        menu.placed.clear();
        std::vector<std::optional<ui::CommandItemDescription>> entries;
        for (const auto& section : menu.sections) {
            std::vector<ui::CommandItemDescription> items;
            for (const Placement placement : section) {
                std::vector<ui::CommandItemDescription> before, replacing, after;
                bool replaced = false;
                for (const auto& group : groups) {
                    if (group.placement != placement) continue;
                    auto& into = group.position == Position::before ? before
                                 : group.position == Position::after ? after
                                                                     : replacing;
                    if (group.position == Position::replacing) replaced = true;
                    into.insert(into.end(), group.items.begin(), group.items.end());
                }
                std::vector<ui::CommandItemDescription> placed = std::move(before);
                // Any replacing group drops the standard items, even one with no items. Example:
                // standard undoRedo items [Undo, Redo] plus an after group [Repeat] give Undo,
                // Redo, Repeat.
                if (replaced) {
                    placed.insert(placed.end(), replacing.begin(), replacing.end());
                } else if (auto it = standard.find(placement); it != standard.end()) {
                    placed.insert(placed.end(), it->second.begin(), it->second.end());
                }
                placed.insert(placed.end(), after.begin(), after.end());
                items.insert(items.end(), placed.begin(), placed.end());
                menu.placed[placement] = std::move(placed);
            }
            // A section whose placements all came out empty adds nothing, not even a separator.
            if (items.empty()) continue;
            if (!entries.empty()) entries.emplace_back(std::nullopt);
            for (auto& item : items) entries.emplace_back(std::move(item));
        }

        // Reuse the actions by position; a separator and an item do not trade places.
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const bool separator = !entries[e].has_value();
            // A slot of the other kind is deleted and made again below, because only item actions
            // are connected to trigger().
            if (e < menu.actions.size() && menu.actions[e]->isSeparator() != separator) {
                delete menu.actions[e];
                menu.actions[e] = nullptr;
            }
            if (e >= menu.actions.size()) menu.actions.push_back(nullptr);
            if (!menu.actions[e]) {
                auto* action = new QAction(owner_.get());
                action->setSeparator(separator);
                if (!separator) {
                    action->setShortcutContext(Qt::ApplicationShortcut);
                    // The lambda captures indices, not the item, so an action reused at a later
                    // update runs the entry at its position then.
                    QObject::connect(action, &QAction::triggered, owner_.get(), [this, m, e] { trigger(m, e); });
                }
                menu.actions[e] = action;
            }
            if (separator) continue;
            const auto& item = *entries[e];
            QAction* action = menu.actions[e];
            const QString text = verbatim(item.title);
            // Setters run only on a change, so an update that alters nothing sends no change
            // signals.
            if (action->text() != text) action->setText(text);
            const QKeySequence shortcut = item.shortcut ? keySequence(*item.shortcut) : QKeySequence();
            if (action->shortcut() != shortcut) action->setShortcut(shortcut);
            if (action->isEnabled() != item.enabled) action->setEnabled(item.enabled);
        }
        while (menu.actions.size() > entries.size()) {
            delete menu.actions.back();
            menu.actions.pop_back();
        }
        menu.entries = std::move(entries);
        const QList<QAction*> wanted(menu.actions.begin(), menu.actions.end());
        // The menu's list is rebuilt only when the set or order of actions differs.
        if (menu.menu->actions() != wanted) {
            menu.menu->clear();
            menu.menu->addActions(wanted);
        }
        // An empty menu keeps its place on a bar but is hidden.
        menu.menu->menuAction()->setVisible(!menu.entries.empty());
    }
}

void CommandMenus::trigger(std::size_t m, std::size_t e) {
    // The indices were captured when the action was connected; this check covers an action fired
    // after an update shortened the entries.
    if (m >= menus_.size() || e >= menus_[m]->entries.size()) return;
    const auto& entry = menus_[m]->entries[e];
    // Qt lets a disabled action be triggered from code; the item itself decides.
    if (!entry || !entry->enabled || !entry->action) return;
    const auto action = entry->action; // the menus may change while it runs
    ui::withTransaction(ui::Transaction(), [&] { action(); });
}

std::vector<QMenu*> CommandMenus::menus() const {
    std::vector<QMenu*> result;
    for (const auto& menu : menus_)
        if (!menu->entries.empty()) result.push_back(menu->menu);
    return result;
}

std::vector<ui::CommandItemDescription> CommandMenus::items(Placement placement) const {
    for (const auto& menu : menus_)
        if (auto it = menu->placed.find(placement); it != menu->placed.end()) return it->second;
    return {};
}

QAction* CommandMenus::action(std::string_view title) const {
    for (const auto& menu : menus_)
        for (std::size_t e = 0; e < menu->entries.size(); ++e)
            if (menu->entries[e] && menu->entries[e]->title == title) return menu->actions[e];
    return nullptr;
}

std::vector<QAction*> CommandMenus::actions() const {
    std::vector<QAction*> result;
    for (const auto& menu : menus_)
        for (auto* action : menu->actions)
            if (!action->isSeparator()) result.push_back(action);
    return result;
}

void CommandMenus::attach(QMenuBar* bar) const {
    for (const auto& menu : menus_) {
        // A menu opens as a window of its own, which does not take the bar's colours by itself.
        menu->menu->setPalette(bar->palette());
        // Every menu is added, empty ones included, so a later update can show them through their
        // menu action's visibility.
        bar->addMenu(menu->menu);
    }
}

} // namespace desktop
