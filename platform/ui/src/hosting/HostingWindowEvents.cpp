// Input of a hosting window, in the root view's coordinates (the window's logical pixels).
#include "ui/HostingWindow.h"

#include "ui/EventDispatcher.h"
#include "ui/HostedFocus.h"
#include "ui/HostedWidgets.h"
#include "ui/QtInput.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <utility>

namespace ui {

namespace {

graphics::CGPoint rootPoint(const QPointF& position) {
    return {position.x(), position.y()};
}

// How far a wheel notch moves the content: a few lines of text.
constexpr double kPointsPerLine = 16;

// The content's move for a wheel or touchpad event: the touchpad's own pixels when Qt has them,
// else lines per notch. Positive deltas from Qt mean "towards the top", so they turn round.
graphics::CGSize scrollDelta(const QWheelEvent& wheel) {
    QPointF delta;
    if (!wheel.pixelDelta().isNull()) {
        delta = QPointF(wheel.pixelDelta());
    } else {
        delta = QPointF(wheel.angleDelta()) / 120.0 * QApplication::wheelScrollLines() * kPointsPerLine;
    }
    // Shift turns a plain wheel sideways, as on other desktops.
    if ((wheel.modifiers() & Qt::ShiftModifier) && delta.x() == 0) delta = QPointF(delta.y(), 0);
    return {-delta.x(), -delta.y()};
}

// Sees the window system's keys and presses at the top-level window, before Qt picks the
// widget they go to.
class InputWatcher final : public QObject {
public:
    explicit InputWatcher(std::function<void()> before)
        : before_(std::move(before)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            before_();
        return false;
    }

private:
    std::function<void()> before_;
};

} // namespace

// Input goes where the input before it left the focus and the layout. A key or click that
// changes them asks for an update at the next turn of the event loop, but the window system's
// next events may be handled first (a busy machine, a fast typist): a Return that adds a row and
// focuses its editor, then letters that belong in it. So the graph is brought up to date before
// Qt chooses where each key or press goes.
void HostingWindow::watchInput() {
    QWindow* shown = window()->windowHandle();
    if (!shown || shown == watched_) return;
    if (!inputWatcher_) inputWatcher_ = std::make_unique<InputWatcher>([this] { updateGraphIfNeeded(); });
    if (watched_) watched_->removeEventFilter(inputWatcher_.get());
    watched_ = shown;
    shown->installEventFilter(inputWatcher_.get());
}

// Qt's focus follows the views' focus to a hosted editor only once the editor shows live: a row
// added by a key is made at the update that key asked for, and may move in painted for some
// frames after. Keys typed meanwhile come to the window; they are the editor's all the same.
bool HostingWindow::passKeyToHostedFocus(QKeyEvent& key) {
    // A key that a child with Qt's focus left climbs up here; it is the window's.
    if (QWidget* focused = focusWidget(); focused && focused != this) return false;
    // The key sees what the input before it did, though the update that input asked for has
    // not run yet.
    updateGraphIfNeeded();
    for (auto* hosted : graph_.hostedWidgets().widgets()) {
        if (hosted->takesTextInput() && hosted->hasViewFocus()) return hosted->takeKey(key);
    }
    return false;
}

// A thin adapter onto the layer's event dispatcher. The writes its callbacks make invalidate the
// graph, which schedules the next update through the graph's handler.
bool HostingWindow::forwardEvent(QEvent& event, std::optional<graphics::CGPoint> location) {
    EventDispatcher dispatcher(graph_);
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // Qt's second press of a series; the dispatcher counts
    case QEvent::MouseButtonRelease: {
        auto& mouse = static_cast<QMouseEvent&>(event);
        if (!location || (mouse.button() != Qt::LeftButton && mouse.button() != Qt::RightButton)) return false;
        const PointerEvent pointer{*location,
                                   mouse.button() == Qt::RightButton ? PointerEvent::Button::secondary
                                                                     : PointerEvent::Button::primary,
                                   eventModifiers(mouse.modifiers()), std::nullopt};
        if (event.type() != QEvent::MouseButtonRelease) return dispatcher.pointerDown(pointer);
        dispatcher.pointerUp(pointer);
        return true;
    }
    case QEvent::MouseMove: {
        if (!location) return false;
        auto& mouse = static_cast<QMouseEvent&>(event);
        dispatcher.pointerMoved({*location, PointerEvent::Button::primary, eventModifiers(mouse.modifiers()),
                                 std::nullopt});
        return true;
    }
    case QEvent::Wheel: {
        if (!location) return false;
        auto& wheel = static_cast<QWheelEvent&>(event);
        return dispatcher.scroll({*location, scrollDelta(wheel), eventModifiers(wheel.modifiers())});
    }
    case QEvent::Leave:
        dispatcher.pointerExited();
        return true;
    case QEvent::KeyPress: {
        auto& key = static_cast<QKeyEvent&>(event);
        dispatcher.modifiersChanged(eventModifiers(key.modifiers()));
        if (auto press = keyPress(key)) return dispatcher.keyPress(*press);
        return true;
    }
    case QEvent::KeyRelease:
        dispatcher.modifiersChanged(eventModifiers(static_cast<QKeyEvent&>(event).modifiers()));
        return true;
    default:
        return false;
    }
}

bool HostingWindow::focusNextPrevChild(bool next) {
    // Only from a hosted editor; the window's own first focus stays Qt's to choose.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == this || !isAncestorOf(focused) || !isHostedWidget(*focused))
        return QWidget::focusNextPrevChild(next);
    EventDispatcher(graph_).moveFocus(next);
    return true;
}

void HostingWindow::mousePressEvent(QMouseEvent* event) {
    if (!forwardEvent(*event, rootPoint(event->position()))) QWidget::mousePressEvent(event);
}

void HostingWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!forwardEvent(*event, rootPoint(event->position()))) QWidget::mouseReleaseEvent(event);
}

void HostingWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!forwardEvent(*event, rootPoint(event->position()))) QWidget::mouseDoubleClickEvent(event);
}

void HostingWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!forwardEvent(*event, rootPoint(event->position()))) QWidget::mouseMoveEvent(event);
}

void HostingWindow::wheelEvent(QWheelEvent* event) {
    if (!forwardEvent(*event, rootPoint(event->position()))) QWidget::wheelEvent(event);
}

void HostingWindow::keyPressEvent(QKeyEvent* event) {
    if (!forwardEvent(*event, std::nullopt)) QWidget::keyPressEvent(event);
}

void HostingWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!forwardEvent(*event, std::nullopt)) QWidget::keyReleaseEvent(event);
}

void HostingWindow::enterEvent(QEnterEvent* event) {
    if (!forwardEvent(*event, rootPoint(event->position()))) QWidget::enterEvent(event);
}

void HostingWindow::leaveEvent(QEvent* event) {
    if (!forwardEvent(*event, std::nullopt)) QWidget::leaveEvent(event);
}

} // namespace ui
