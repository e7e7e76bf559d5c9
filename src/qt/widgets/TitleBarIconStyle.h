// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace kestrin {

// The application's own style, unchanged, except that the title-bar icons (the pixmaps of a
// child window's system menu and buttons) are read from their image files once: every new
// child window asks for them again, and reading them was a good part of opening fifty files.
class TitleBarIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Puts the cache in front of the application's current style, once.
    static void install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> icons_;
};

} // namespace kestrin
