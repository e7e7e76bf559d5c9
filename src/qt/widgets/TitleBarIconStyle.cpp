// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/TitleBarIconStyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace kestrin {

// Puts a proxy in front of the application's style that keeps title-bar icons in icons_, so
// repeated requests skip the base style. install() changes nothing when the proxy is already the
// application's style or no base style can be created.
void TitleBarIconStyle::install() {
    QStyle* current = QApplication::style();
    if (!current || qobject_cast<TitleBarIconStyle*>(current))
        return;
    // The application deletes the style it replaces: the proxy wraps a fresh one of the same name.
    QStyle* base = QStyleFactory::create(current->name());
    if (!base)
        return;
    // The proxy takes ownership of base, and setStyle() hands the proxy to the application.
    auto* style = new TitleBarIconStyle(base);
    QApplication::setStyle(style);
}

QIcon TitleBarIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
    switch (icon) {
    case SP_TitleBarMenuButton:
    case SP_TitleBarMinButton:
    case SP_TitleBarMaxButton:
    case SP_TitleBarCloseButton:
    case SP_TitleBarNormalButton:
    case SP_TitleBarShadeButton:
    case SP_TitleBarUnshadeButton:
    case SP_TitleBarContextHelpButton:
        // The key is the icon number alone, so a request that carries an option bypasses the
        // cache.
        if (!option) {
            auto it = icons_.constFind(int(icon));
            if (it == icons_.cend())
                it = icons_.insert(int(icon), QProxyStyle::standardIcon(icon, nullptr, widget));
            return *it;
        }
        break;
    default:
        break;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace kestrin
