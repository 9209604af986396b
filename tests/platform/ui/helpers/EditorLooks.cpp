// Shows hosted editors in a window and compares each one's painted form (unfocused) with the
// live editor (focused), pixel by pixel, in whatever fonts the process's font configuration
// names: a vertical text field with a one-line field reaching into its last row, and a text
// editor with more lines than it shows and a frame stroked over its edge. Prints
// "font <family>" and "differing <editor> <pixels>" for each; ends 0 once both were compared.
// The font test runs it with a font configuration of its own, which has to be in place before
// the application is made.
#include "EventPolling.h"

#include "ui/HostingWindow.h"
#include "ui/RoundedRectangle.h"
#include "ui/ShapeView.h"
#include "ui/Spacer.h"
#include "ui/Stack.h"
#include "ui/TextEditor.h"
#include "ui/TextEditorWidget.h"
#include "ui/TextField.h"
#include "ui/ViewContext.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>

#include <cstdio>
#include <string>

namespace {

struct Editors {
    ui::View body(ui::ViewContext& ctx) const {
        auto note = ctx.state<std::string>("note", "first line\nand a second one");
        auto name = ctx.state<std::string>("name", "");
        auto text = ctx.state<std::string>("text", "Some text\nover lines\nthat scroll on and on\nand on");
        return ui::VStack(ui::HorizontalAlignment::leading, 0,
                          {ui::View(ui::TextField("Note", note.binding(), ui::Axis::vertical)),
                           ui::View(ui::TextField("Name", name.binding())).frame(200, 24),
                           ui::View(ui::TextEditor(text.binding()))
                               .frame(180, 50)
                               .overlay(ui::RoundedRectangle(5).stroke(ui::Color::primary.opacity(0.5), 1)),
                           ui::Spacer()})
            .padding(8)
            .frame(220, 200, ui::Alignment::topLeading);
    }
};

void pressTab(QWidget* to) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &release);
}

int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

void settle(ui::HostingWindow& window) {
    QCoreApplication::processEvents();
    window.updateNow();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::HostingWindow window{Editors{}};
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    if (!pollEvents([&] { return window.isActiveWindow(); })) {
        std::fprintf(stderr, "the window never became active\n");
        return 1;
    }
    settle(window);
    auto editors = window.findChildren<ui::TextEditorWidget*>();
    if (editors.size() != 2) {
        std::fprintf(stderr, "%d editors\n", int(editors.size()));
        return 1;
    }
    std::printf("font %s\n", QFontInfo(editors[0]->font()).family().toUtf8().constData());
    // The note first, then (past the one-line field) the text editor: Tab takes the focus along.
    const char* names[] = {"note", "editor"};
    for (int i = 0; i < 2; ++i) {
        ui::TextEditorWidget* editor = editors[i];
        editor->setCursorWidth(0); // the caret blinks; it is no part of the look
        settle(window);
        if (!editor->isHidden()) {
            std::fprintf(stderr, "the %s shows live before it has the focus\n", names[i]);
            return 1;
        }
        const QRect place = editor->geometry().adjusted(-2, -2, 2, 2);
        const QImage painted = window.grab(place).toImage();
        for (int presses = 0; presses < 3 && !editor->hasFocus(); ++presses) {
            pressTab(QApplication::focusWidget() ? QApplication::focusWidget() : &window);
            settle(window);
        }
        if (!editor->hasFocus() || editor->isHidden()) {
            std::fprintf(stderr, "the %s never took the focus\n", names[i]);
            return 1;
        }
        const QImage live = window.grab(place).toImage();
        std::printf("differing %s %d\n", names[i], differing(painted, live));
    }
    return 0;
}
