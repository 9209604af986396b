// The look hosted widgets take from the views around them: the colours of the colour scheme and
// the views' own thin scroll bars, whatever the desktop's widget style and palette are.
#pragma once

#include "ui/ColorScheme.h"

#include <QPalette>
#include <QWidget>

namespace ui::detail {

// `palette` with the colours of `scheme`: text on the text background, selection in the
// accent colour, placeholders and disabled text in the secondary colours.
QPalette schemePalette(QPalette palette, ColorScheme scheme);

// Gives `widget` the colours of `scheme`, and the scroll bars in it the views' own look.
void dressHostedWidget(QWidget& widget, ColorScheme scheme);

} // namespace ui::detail
