// TqlMain and the menus of its active form window (see main_window.h):
// while a form window is the active MDI child its own menus (File, Order
// By, Security, Tools) stand in the main window's menu bar after the
// Window menu, before the separator N29; when it gives up being active
// they leave the bar again. The form window owns its menus; the bar only
// shows their menu actions.
#include "shell/main_window/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace shell {

void TqlMain::ShowChildMenus(std::span<QMenu* const> menus) {
    QMenuBar* bar = menuBar();
    for (QMenu* menu : menus) {
        if (menu == nullptr) continue;
        bar->removeAction(menu->menuAction());
        bar->insertAction(n29_, menu->menuAction());
    }
}

void TqlMain::HideChildMenus(std::span<QMenu* const> menus) {
    QMenuBar* bar = menuBar();
    for (QMenu* menu : menus)
        if (menu != nullptr) bar->removeAction(menu->menuAction());
}

} // namespace shell
