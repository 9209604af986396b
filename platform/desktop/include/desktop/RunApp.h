#pragma once

#include "desktop/ApplicationHost.h"
#include "desktop/SessionBus.h"

#include "foundation/QtRunLoopDriver.h"
#include "ui/App.h"

#include <QApplication>

#include <memory>
#include <thread>

namespace desktop {

// Makes SIGINT and SIGTERM end the program through Application::terminate() at the next turn
// of the event loop, so a logout or a kill delivers the background phase (and what saves at
// it) before the program ends. Needs a QApplication; installed once.
void terminateOnSignals();

// Makes the application's style read the extension buttons' icons of menu bars and tool bars
// when first drawn instead of when each bar is made (reading one loads every image plug-in).
void deferExtensionIcons();

// Reads what the first window needs and only the system can tell, the font configuration, the
// user's week rules and time zone, on a thread of its own, so that it overlaps making the Qt
// application; joined when this goes, before anything measures text.
class StartPreparation {
public:
    StartPreparation();
    ~StartPreparation();
    StartPreparation(const StartPreparation&) = delete;
    StartPreparation& operator=(const StartPreparation&) = delete;

private:
    std::thread thread_;
};

// Looks up the standard font family on a thread of its own once the Qt application is made
// (it loads the font database and a font), so that it overlaps making the application value
// and its first window; whoever asks for the family first waits for it.
std::jthread prepareFontFamily();

// Fresh heap memory costs a page fault the first time each page is written, a few
// microseconds apiece: making the first window writes megabytes of it. This sets the heap up to
// grow ahead by `bytes` (and to keep blocks below 4 MiB in it, as it would once a few large
// ones had come and gone), then faults in the `bytes` the next blocks come from on a thread of
// its own, without touching their contents, while the main thread goes on. Linux only; a no-op
// elsewhere, under sanitizers and on kernels that cannot populate pages.
std::jthread prefaultHeap(std::size_t bytes);

// An application value that has work to do before it is made, needing no Qt application:
// A::prepare() runs on a thread of its own while the Qt application is made.
template <class A>
concept PreparedApp = requires { A::prepare(); };

// The program's entry: makes the Qt application and the run-loop driver, the application
// value A once, opens its first window and runs until the program ends. The desktop file name
// is the bundle identifier.
template <ui::App A> int runApp(int argc, char** argv) {
    avoidSessionBusAutolaunch();
    auto preparation = std::make_unique<StartPreparation>();
    std::jthread appPreparation;
    if constexpr (PreparedApp<A>) appPreparation = std::jthread([] { A::prepare(); });
    QApplication qt(argc, argv);
    preparation.reset();
    if (appPreparation.joinable()) appPreparation.join();
    const std::jthread fontPreparation = prepareFontFamily();
    const std::jthread heapPreparation = prefaultHeap(std::size_t(2) << 20);
    foundation::QtRunLoopDriver driver;
    terminateOnSignals();
    deferExtensionIcons();
    ApplicationHost host{A{}};
    host.start();
    return host.exec();
}

} // namespace desktop
